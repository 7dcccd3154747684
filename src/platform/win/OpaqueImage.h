#pragma once
// Showing a window's pixels: the images a window paints on start white and take GDI drawing,
// which never makes a pixel see-through, so showing them over the screen is a plain copy. Qt
// cannot know that of a Format_ARGB32 image and blends it pixel by pixel, a large one even
// across its thread pool, where a copy of each row does the same. DrawOpaqueImage looks at the
// pixels first: when every one is opaque it shows them as an opaque image of the same bits
// (which Qt copies row by row); otherwise it draws the image as it is. The pixels on the screen
// are the same either way.
#include <QImage>
#include <QPoint>
#include <QRect>

class QPainter;

// Every pixel of the image (or of its area) has full alpha; an image without alpha always
bool IsOpaqueImage(const QImage& img, const QRect& area = QRect());

// p.drawImage(at, img, source), as a copy where the pixels allow it; a null source rectangle is
// the whole image
void DrawOpaqueImage(QPainter& p, const QPoint& at, const QImage& img, const QRect& source = QRect());
