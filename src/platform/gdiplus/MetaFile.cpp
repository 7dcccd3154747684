// Layout checked: MetaFile.h.
#include "platform/gdiplus/MetaFile.h"

#include <emf2svg.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr DWORD kEmrHeader = 1;
constexpr DWORD kEmfSignature = 0x464D4520;
constexpr size_t kMinHeader = 88;

// Joins four bytes, lowest first, so neither the machine's byte order nor the alignment of the
// offset matters. The index is not checked here: the caller must know that at + 3 lies inside the
// data.
DWORD ReadDword(const std::vector<BYTE>& d, size_t at)
{
    return DWORD(d[at]) | DWORD(d[at + 1]) << 8 | DWORD(d[at + 2]) << 16 | DWORD(d[at + 3]) << 24;
}

} // namespace

BOOL EmfToSvg(const std::vector<BYTE>& emf, QByteArray& svg, CString& error)
{
    svg.clear();
    if (emf.size() > kMaxMetaFileBytes) {
        error.Format("%zu bytes, more than a picture may have", emf.size());
        return FALSE;
    }
    // The size test must stand first, because the reads after it rely on it: 88 bytes cover the
    // highest offset read below, 48 to 51.
    if (emf.size() < kMinHeader || ReadDword(emf, 0) != kEmrHeader || ReadDword(emf, 40) != kEmfSignature) {
        error = "not an enhanced metafile (no EMF header)";
        return FALSE;
    }
    const DWORD headerSize = ReadDword(emf, 4), fileSize = ReadDword(emf, 48);
    if (headerSize < kMinHeader || headerSize % 4 != 0 || headerSize > emf.size()) {
        error.Format("the EMF header claims %u bytes", unsigned(headerSize));
        return FALSE;
    }
    // A file size smaller than the data passes, and the copy below then leaves the bytes after it
    // out. With 1000 bytes and a claim of 900, the converter gets 900.
    if (fileSize > emf.size()) {
        error.Format("the EMF header claims %u bytes, the file has %zu", unsigned(fileSize), emf.size());
        return FALSE;
    }
    // The converter takes a writable buffer of its own
    std::vector<char> in(emf.begin(), emf.begin() + fileSize);
    char ns[] = "";
    generatorOptions options{};
    options.nameSpace = ns;
    options.verbose = false;
    options.emfplus = true;
    options.svgDelimiter = true;
    char* out = nullptr;
    size_t outLength = 0;
    // emf2svg answers 0 for failure, the reverse of the usual convention.
    const int rc = emf2svg(in.data(), in.size(), &out, &outLength, &options);
    if (out && outLength > 0)
        svg = QByteArray(out, qsizetype(outLength));
    // The converter's buffer is the caller's to free. Its bytes are already copied into svg, and
    // free accepts the null left when nothing was made.
    std::free(out);
    if (rc == 0 || svg.isEmpty()) {
        svg.clear();
        error = "the EMF records could not be converted";
        return FALSE;
    }
    return TRUE;
}
