#pragma once
// Picture files written by the tests themselves, in every format the library reads, into a real
// media folder. Formats Qt cannot write (GIF, TGA, PCX) are written by hand in their simplest
// forms: an uncompressed GIF stream, an uncompressed true-colour TGA, a run-length PCX.
#include <QImage>
#include <QString>
#include <QTemporaryDir>

namespace pictest {

// A picture of w x h in one colour, with a one-pixel frame of another where w and h allow.
QImage Sample(int w, int h, QRgb fill, QRgb frame);
// Writes img as the format the extension of name says (letter case of the extension does not
// matter); returns the full path, empty when the format cannot be written here.
QString Write(const QString& dir, const QString& name, const QImage& img);
// The raw bytes of a PCX file: 8 bits per plane, 3 planes (RGB), run-length encoded.
QByteArray PcxBytes(const QImage& img);

// A media folder for one test, set as the library's media path while it lives.
struct MediaFolder {
    MediaFolder();
    ~MediaFolder();
    QString Path(const QString& name) const { return dir.path() + "/" + name; }
    QTemporaryDir dir;
    QString oldMedia;
};

}  // namespace pictest
