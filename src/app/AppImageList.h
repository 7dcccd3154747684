#pragma once
// The application's shared image lists: a strip of equally wide images cut from one bitmap,
// with one colour standing for "transparent". The report lists and dialogs take their row and
// header images from here by index.
#include "platform/base/Types.h"

#include <QImage>

#include <vector>

class CAppImageList {
public:
    // Cuts the strip into images imageWidth pixels wide and as high as the strip; pixels of the
    // mask colour become transparent. A last partial image is dropped. grow is the count by
    // which the list grows when images are added, kept for the callers that ask. FALSE (and the
    // list left empty) for an empty strip or a width of 0 or less.
    BOOL Create(const QImage& strip, int imageWidth, int grow, COLORREF mask);
    void DeleteImageList();
    BOOL IsCreated() const { return !m_images.empty(); }
    int GetImageCount() const { return int(m_images.size()); }
    // The image of that index; a null image outside the list.
    QImage GetImage(int index) const;
    int GetImageWidth() const { return m_width; }
    int GetImageHeight() const { return m_height; }
    int GetGrowCount() const { return m_grow; }
    COLORREF GetMaskColor() const { return m_mask; }

private:
    std::vector<QImage> m_images;
    int m_width = 0;
    int m_height = 0;
    int m_grow = 0;
    COLORREF m_mask = 0;
};
