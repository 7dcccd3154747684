// Record layout: QZImageData.h.
#include "korvane/QZImageData.h"

#include "korvane/QZRecordVersion.h"
#include "platform/archive/CArchive.h"

#include <cmath>

#include <sys/stat.h>

// Decides whether a decoded picture may be shared again, reads and writes a picture's colour
// settings, and tracks what an adjusted copy was built for. FindImage stamps a file's size and
// time in nanoseconds (2 s and 5 ns give 2000000005), and Lookup stamps it again and compares. A
// file that cannot be examined leaves the outputs as they were.
bool CQZImageData::Stamp(const CString& strPath, long long& size, long long& mtime)
{
    struct stat st {};
    if (::stat(strPath.GetString(), &st) != 0)
        return false;
    size = (long long)st.st_size;
    mtime = (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
    return true;
}

std::shared_ptr<CQZBitmap> CQZImageData::Lookup(const CString& strPath) const
{
    const auto it = m_entries.find(strPath.GetString());
    if (it == m_entries.end())
        return nullptr;
    // The strong reference taken here keeps the picture alive through the checks and the return.
    std::shared_ptr<CQZBitmap> p = it->second.image.lock();
    long long size = 0, mtime = 0;
    if (!p || !Stamp(strPath, size, mtime) || size != it->second.size || mtime != it->second.mtime)
        return nullptr;
    return p;
}

std::shared_ptr<CQZBitmap> CQZImageData::FindImage(const std::shared_ptr<CQZBitmap>& pImage)
{
    if (!pImage || pImage->GetFileName().IsEmpty())
        return pImage;
    const CString path = pImage->GetFileName();
    if (std::shared_ptr<CQZBitmap> cached = Lookup(path))
        return cached;
    Entry e;
    e.image = pImage;
    // If this fails, size and mtime stay -1, which matches no file, so Lookup will not hand the
    // entry out.
    Stamp(path, e.size, e.mtime);
    m_entries[path.GetString()] = e;
    // Entries of pictures nobody shows any more go as new ones come.
    for (auto it = m_entries.begin(); it != m_entries.end();)
        it = it->second.image.expired() ? m_entries.erase(it) : std::next(it);
    return pImage;
}

int CQZImageData::GetLiveCount() const
{
    int n = 0;
    for (const auto& [path, e] : m_entries)
        n += e.image.expired() ? 0 : 1;
    return n;
}

CQZImageData& CQZImageData::Shared()
{
    static CQZImageData cache;
    return cache;
}

void CQZImageExtProp::Serialize(CArchive& ar)
{
    QZSerializeRecordVersion(ar, 1, "CQZImageExtProp");
    if (ar.IsStoring()) {
        ar << m_nID << m_nRed << m_nGreen << m_nBlue << m_nBright << m_nCont << m_fGamma;
        return;
    }
    // Taken after the version, so a failed check reports where the adjustments begin. The values
    // go into locals first and reach the members only after passing.
    const ULONGLONG at = ar.GetPosition();
    int id, r, g, b, bright, cont;
    float gamma;
    ar >> id >> r >> g >> b >> bright >> cont >> gamma;
    auto inRange = [](int v, int lim) { return v >= -lim && v <= lim; };
    // Contrast has the narrower range: 101 fails here but would pass as a brightness. The finite
    // test is needed because NaN and infinity both get past "gamma <= 0".
    if (!inRange(r, 255) || !inRange(g, 255) || !inRange(b, 255) || !inRange(bright, 255) || !inRange(cont, 100) ||
        !std::isfinite(gamma) || gamma <= 0.0f)
        ar.ThrowError(CArchiveException::badIndex, at,
                      "picture adjustments within their ranges and a positive gamma");
    m_nID = id;
    m_nRed = r;
    m_nGreen = g;
    m_nBlue = b;
    m_nBright = bright;
    m_nCont = cont;
    m_fGamma = gamma;
}

void QZImageObj::RebuildImage(const CQZBitmap* pBitmap)
{
    m_size = pBitmap ? CSize(pBitmap->GetWidth(), pBitmap->GetHeight()) : CSize(0, 0);
    // Taking the current angle as built makes IsRotateChanged report only later turns.
    m_nBuiltAngle = m_nAngle;
    m_built = CQZImageExtProp();
}

BOOL QZImageObj::IsAdjustChanged(const CQZImageExtProp& p) const
{
    // The property id is not compared, so settings that differ only in it need no new copy.
    return p.GetBright() != m_built.GetBright() || p.GetCont() != m_built.GetCont() || p.GetRed() != m_built.GetRed() ||
           p.GetGreen() != m_built.GetGreen() || p.GetBlue() != m_built.GetBlue() || p.GetGamma() != m_built.GetGamma();
}

void QZImageObj::SetBuilt(int nAngle, const CQZImageExtProp& prop)
{
    m_nBuiltAngle = nAngle;
    m_built = prop;
}
