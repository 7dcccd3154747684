#include "app/AppImageList.h"

BOOL CAppImageList::Create(const QImage& strip, int imageWidth, int grow, COLORREF mask)
{
    DeleteImageList();
    if (strip.isNull() || imageWidth <= 0 || strip.width() < imageWidth)
        return FALSE;
    const QImage source = strip.convertToFormat(QImage::Format_ARGB32);
    // COLORREF is 0x00BBGGRR
    const QRgb key = qRgb(mask & 0xFF, (mask >> 8) & 0xFF, (mask >> 16) & 0xFF);
    const int count = source.width() / imageWidth;
    m_images.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        QImage image = source.copy(i * imageWidth, 0, imageWidth, source.height());
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if ((row[x] & 0x00FFFFFF) == (key & 0x00FFFFFF))
                    row[x] = 0;
        }
        m_images.push_back(std::move(image));
    }
    m_width = imageWidth;
    m_height = source.height();
    m_grow = grow;
    m_mask = mask;
    return TRUE;
}

void CAppImageList::DeleteImageList()
{
    m_images.clear();
    m_width = m_height = m_grow = 0;
    m_mask = 0;
}

QImage CAppImageList::GetImage(int index) const
{
    if (index < 0 || index >= int(m_images.size()))
        return QImage();
    return m_images[size_t(index)];
}
