#pragma once
// What the picture-showing shapes keep around their pictures: the shared picture cache, the
// colour-adjustment settings of a picture, and the state an adjusted copy was built for.
//
// CQZImageData shares one decoded picture between every shape that shows the same file: a
// shape keeps its picture alive by its reference, and the cache only remembers it (weakly), so
// a picture nobody shows any more is gone. A cached picture is handed out again only while its
// file on disk is unchanged (same size and modification time), so a screen opened again reuses
// the pictures its neighbours show instead of reading them again, and a picture edited on disk
// is read afresh.
//
// CQZImageExtProp record (the archive's conventions):
//   int version 1, int property id, int red, green, blue, brightness, contrast (0 unchanged),
//   float gamma (10.0 unchanged)
#include "korvane/QZBitmap.h"
#include "platform/base/CString.h"
#include "platform/gdiplus/Geometry.h"

#include <map>
#include <memory>
#include <string>

class CArchive;

class CQZImageData {
public:
    // The cached picture of a full path, while it is alive and its file unchanged; else null.
    std::shared_ptr<CQZBitmap> Lookup(const CString& strPath) const;
    // The cached instance of the picture's file (GetFileName) when there is one, else the
    // picture itself, now cached.
    std::shared_ptr<CQZBitmap> FindImage(const std::shared_ptr<CQZBitmap>& pImage);
    // Forgets every picture (those shapes hold stay alive through their references).
    void RemoveData() { m_entries.clear(); }
    int GetLiveCount() const;

    // The one cache of the library's image shapes and page backgrounds.
    static CQZImageData& Shared();

private:
    struct Entry {
        std::weak_ptr<CQZBitmap> image;
        long long size = -1;
        long long mtime = -1;
    };
    static bool Stamp(const CString& strPath, long long& size, long long& mtime);
    std::map<std::string, Entry> m_entries;
};

// Colour adjustments of a picture.
class CQZImageExtProp {
public:
    explicit CQZImageExtProp(int nID = 0) : m_nID(nID) {}
    int GetID() const { return m_nID; }
    int GetRed() const { return m_nRed; }
    int GetGreen() const { return m_nGreen; }
    int GetBlue() const { return m_nBlue; }
    int GetBright() const { return m_nBright; }
    int GetCont() const { return m_nCont; }
    float GetGamma() const { return m_fGamma; }
    void SetRed(int n) { m_nRed = n; }
    void SetGreen(int n) { m_nGreen = n; }
    void SetBlue(int n) { m_nBlue = n; }
    void SetBright(int n) { m_nBright = n; }
    void SetCont(int n) { m_nCont = n; }
    void SetGamma(float f) { m_fGamma = f; }
    BOOL IsNeutral() const
    {
        return m_nRed == 0 && m_nGreen == 0 && m_nBlue == 0 && m_nBright == 0 && m_nCont == 0 && m_fGamma == 10.0f;
    }
    // A gamma that is not a positive finite number, or values beyond the adjustment ranges,
    // fail the read with the offset.
    void Serialize(CArchive& ar);

private:
    int m_nID = 0;
    int m_nRed = 0, m_nGreen = 0, m_nBlue = 0, m_nBright = 0, m_nCont = 0;
    float m_fGamma = 10.0f;
};

// The angle and adjustments a picture's adjusted copy was made for.
class QZImageObj {
public:
    int GetAngle() const { return m_nAngle; }
    void SetAngle(int n) { m_nAngle = n; }
    // Remembers the picture the copies are made of (its size); the adjustments it was built
    // with start neutral.
    void RebuildImage(const CQZBitmap* pBitmap);
    // Whether an adjusted copy made for the recorded state is out of date.
    BOOL IsRotateChanged(int nAngle) const { return nAngle != m_nBuiltAngle; }
    BOOL IsAdjustChanged(const CQZImageExtProp& prop) const;
    // Records what a new adjusted copy was built for.
    void SetBuilt(int nAngle, const CQZImageExtProp& prop);
    CSize GetImageSize() const { return m_size; }

private:
    int m_nAngle = 0;
    int m_nBuiltAngle = 0;
    CQZImageExtProp m_built;
    CSize m_size{0, 0};
};
