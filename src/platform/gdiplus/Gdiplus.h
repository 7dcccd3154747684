/*
 * Offers the GDI+ drawing interface as plain state holders that are turned into Qt objects at the
 * moment of drawing. Values, images, brushes, pens, paths, fonts and formats are set up first; a
 * Graphics call then takes them by pointer, keeps none of the pens, brushes or paths as members,
 * and converts them through calls such as ToQBrush, ToQPen and ToQPainterPath. The conversions
 * that depend on scale are handed the world-to-device transform, so their results belong to one
 * painter state and should not be cached across a transform change. Graphics setters mostly store
 * a value that Begin later applies. Clone methods return objects from new, which the caller
 * deletes.
 */
#pragma once
// The GDI+ classes the player draws with, on QPainter. A Graphics draws on a device context's
// painter (its coordinates pass through the device context's mapping first, then the
// Graphics' own world and page transforms) or on a Bitmap of its own; every call applies its
// whole state to the painter, so GDI and GDI+ calls can be mixed on one device context.
//
// Conventions kept from GDI+: angles in degrees, clockwise with y pointing down (Qt's run the
// other way, so arcs are built here as Beziers); pens and fonts in world units; colours ARGB;
// PixelOffsetModeHalf and HighQuality put pixel centres at half coordinates (as Qt does), the
// other modes at whole ones. Cardinal splines become Bezier segments whose inner control
// points lie tension/3 of the neighbour chord away. Hatch brushes tile 8 x 8 patterns from the
// device origin; texture and gradient brushes follow the world transform.
#include "platform/base/Types.h"
#include "platform/gdiplus/GdiDefs.h"

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QGradient>
#include <QString>
#include <QTransform>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace Gdiplus {

using REAL = float;
using INT = int;
using ARGB = DWORD;
using ::WCHAR;  // UTF-16, as the platform types have it
using PixelFormat = INT;
using GraphicsState = UINT;
using LANGID = WORD;

// Ok is 0, so a Status tested as a condition is true on failure; compare it with Ok. Constructors
// cannot return one, which is why Image, Brush, Font and Graphics keep an m_status for
// GetLastStatus. In Matrix, ImageAttributes, Pen, GraphicsPath, FontFamily and StringFormat
// GetLastStatus is a constant Ok and tells nothing about an earlier call.
enum Status {
    Ok = 0, GenericError = 1, InvalidParameter = 2, OutOfMemory = 3, ObjectBusy = 4, InsufficientBuffer = 5,
    NotImplemented = 6, Win32Error = 7, WrongState = 8, Aborted = 9, FileNotFound = 10, ValueOverflow = 11,
    AccessDenied = 12, UnknownImageFormat = 13, FontFamilyNotFound = 14, FontStyleNotFound = 15,
    NotTrueTypeFont = 16, UnsupportedGdiplusVersion = 17, GdiplusNotInitialized = 18, PropertyNotFound = 19,
    PropertyNotSupported = 20
};

// Two defaults further down differ: a Graphics starts with its page in UnitDisplay, while a Font's
// size is in UnitPoint unless the caller says otherwise. At 96 dots per inch a 12 point size is 12
// * 96 / 72 = 16 pixels.
enum Unit { UnitWorld = 0, UnitDisplay = 1, UnitPixel = 2, UnitPoint = 3, UnitInch = 4, UnitDocument = 5, UnitMillimeter = 6 };
// AntiAlias and AntiAlias8x4 share the value 4, so a switch can name just one of them. Code that
// looks for antialiasing has to accept 5 as well as 4, and HighQuality (2) is a separate request
// again.
enum SmoothingMode { SmoothingModeInvalid = -1, SmoothingModeDefault = 0, SmoothingModeHighSpeed = 1,
                     SmoothingModeHighQuality = 2, SmoothingModeNone = 3, SmoothingModeAntiAlias = 4,
                     SmoothingModeAntiAlias8x4 = 4, SmoothingModeAntiAlias8x8 = 5 };
enum PixelOffsetMode { PixelOffsetModeInvalid = -1, PixelOffsetModeDefault = 0, PixelOffsetModeHighSpeed = 1,
                       PixelOffsetModeHighQuality = 2, PixelOffsetModeNone = 3, PixelOffsetModeHalf = 4 };
enum CompositingMode { CompositingModeSourceOver = 0, CompositingModeSourceCopy = 1 };
enum CompositingQuality { CompositingQualityInvalid = -1, CompositingQualityDefault = 0, CompositingQualityHighSpeed = 1,
                          CompositingQualityHighQuality = 2, CompositingQualityGammaCorrected = 3,
                          CompositingQualityAssumeLinear = 4 };
enum InterpolationMode { InterpolationModeInvalid = -1, InterpolationModeDefault = 0, InterpolationModeLowQuality = 1,
                         InterpolationModeHighQuality = 2, InterpolationModeBilinear = 3, InterpolationModeBicubic = 4,
                         InterpolationModeNearestNeighbor = 5, InterpolationModeHighQualityBilinear = 6,
                         InterpolationModeHighQualityBicubic = 7 };
enum TextRenderingHint { TextRenderingHintSystemDefault = 0, TextRenderingHintSingleBitPerPixelGridFit = 1,
                         TextRenderingHintSingleBitPerPixel = 2, TextRenderingHintAntiAliasGridFit = 3,
                         TextRenderingHintAntiAlias = 4, TextRenderingHintClearTypeGridFit = 5 };
enum DashStyle { DashStyleSolid = 0, DashStyleDash = 1, DashStyleDot = 2, DashStyleDashDot = 3, DashStyleDashDotDot = 4,
                 DashStyleCustom = 5 };
// The values line up with the LineCap ones of the same name, and 1 is left out because a square
// cap has no dash counterpart. Casting LineCapSquare to DashCap would give a value that no
// enumerator names.
enum DashCap { DashCapFlat = 0, DashCapRound = 2, DashCapTriangle = 3 };
enum LineJoin { LineJoinMiter = 0, LineJoinBevel = 1, LineJoinRound = 2, LineJoinMiterClipped = 3 };
// Plain caps lie in 0 to 3 and the anchors from 0x10 up, so value & 0x10 tells the two groups
// apart: LineCapRound (0x02) gives 0, LineCapRoundAnchor (0x12) gives 0x10.
enum LineCap { LineCapFlat = 0, LineCapSquare = 1, LineCapRound = 2, LineCapTriangle = 3, LineCapNoAnchor = 0x10,
               LineCapSquareAnchor = 0x11, LineCapRoundAnchor = 0x12, LineCapDiamondAnchor = 0x13,
               LineCapArrowAnchor = 0x14 };
enum PenAlignment { PenAlignmentCenter = 0, PenAlignmentInset = 1 };
enum WrapMode { WrapModeTile = 0, WrapModeTileFlipX = 1, WrapModeTileFlipY = 2, WrapModeTileFlipXY = 3, WrapModeClamp = 4 };
enum LinearGradientMode { LinearGradientModeHorizontal = 0, LinearGradientModeVertical = 1,
                          LinearGradientModeForwardDiagonal = 2, LinearGradientModeBackwardDiagonal = 3 };
// The modes differ where a shape overlaps itself. For two nested rectangles drawn in the same
// direction, a point in the inner one is crossed twice: Alternate counts 2, an even number, and
// leaves a hole, while Winding sums to a non-zero 2 and fills it.
enum FillMode { FillModeAlternate = 0, FillModeWinding = 1 };
enum MatrixOrder { MatrixOrderPrepend = 0, MatrixOrderAppend = 1 };
// Exclude and Complement are the two orders of one subtraction: Exclude keeps the present clip
// minus the new shape, Complement the new shape minus the present clip. With a present clip
// spanning x 0 to 10 and a new one 5 to 15, Exclude leaves 0 to 5 and Complement 10 to 15.
enum CombineMode { CombineModeReplace = 0, CombineModeIntersect = 1, CombineModeUnion = 2, CombineModeXor = 3,
                   CombineModeExclude = 4, CombineModeComplement = 5 };
enum FlushIntention { FlushIntentionFlush = 0, FlushIntentionSync = 1 };
enum BrushType { BrushTypeSolidColor = 0, BrushTypeHatchFill = 1, BrushTypeTextureFill = 2, BrushTypePathGradient = 3,
                 BrushTypeLinearGradient = 4 };
enum StringAlignment { StringAlignmentNear = 0, StringAlignmentCenter = 1, StringAlignmentFar = 2 };
enum StringTrimming { StringTrimmingNone = 0, StringTrimmingCharacter = 1, StringTrimmingWord = 2,
                      StringTrimmingEllipsisCharacter = 3, StringTrimmingEllipsisWord = 4, StringTrimmingEllipsisPath = 5 };
enum HotkeyPrefix { HotkeyPrefixNone = 0, HotkeyPrefixShow = 1, HotkeyPrefixHide = 2 };
// Single bits meant to be combined: NoWrap | NoClip is 0x5000. Combining unscoped enumerators
// yields an int, which does not convert back to the enum, so StringFormat takes and returns its
// flags as INT.
enum StringFormatFlags { StringFormatFlagsDirectionRightToLeft = 0x1, StringFormatFlagsDirectionVertical = 0x2,
                         StringFormatFlagsNoFitBlackBox = 0x4, StringFormatFlagsDisplayFormatControl = 0x20,
                         StringFormatFlagsNoFontFallback = 0x400, StringFormatFlagsMeasureTrailingSpaces = 0x800,
                         StringFormatFlagsNoWrap = 0x1000, StringFormatFlagsLineLimit = 0x2000,
                         StringFormatFlagsNoClip = 0x4000 };
// A bit set, not a list: BoldItalic is Bold | Italic (1 | 2 = 3) and bold underlined is 1 | 4 = 5.
// Test one style with &, since comparing with == misses the combinations. Font holds its style as
// INT for the same reason.
enum FontStyle { FontStyleRegular = 0, FontStyleBold = 1, FontStyleItalic = 2, FontStyleBoldItalic = 3,
                 FontStyleUnderline = 4, FontStyleStrikeout = 8 };
enum ColorAdjustType { ColorAdjustTypeDefault = 0, ColorAdjustTypeBitmap = 1, ColorAdjustTypeBrush = 2,
                       ColorAdjustTypePen = 3, ColorAdjustTypeText = 4 };
enum ColorMatrixFlags { ColorMatrixFlagsDefault = 0, ColorMatrixFlagsSkipGrays = 1, ColorMatrixFlagsAltGray = 2 };
// The low three bits give the kind of point and the higher bits are flags, so mask before
// comparing: a Bezier point that closes its figure is 0x80 | 3 = 0x83, and 0x83 & 7 = 3. Start is
// 0 and cannot be found by testing a bit. Bezier points come in threes after the point where the
// curve starts.
enum PathPointType { PathPointTypeStart = 0, PathPointTypeLine = 1, PathPointTypeBezier = 3, PathPointTypePathTypeMask = 7,
                     PathPointTypeDashMode = 0x10, PathPointTypePathMarker = 0x20, PathPointTypeCloseSubpath = 0x80,
                     PathPointTypeBezier3 = 3 };
// The values come from the order of the names, 0 for Horizontal to 52 for SolidDiamond, with Total
// = 53. Inserting or moving a name renumbers the ones after it and breaks tables indexed by style.
// LargeGrid is a second name for Cross (4), so a switch cannot list both; Min and Max bound a
// valid style.
enum HatchStyle {
    HatchStyleHorizontal, HatchStyleVertical, HatchStyleForwardDiagonal, HatchStyleBackwardDiagonal, HatchStyleCross,
    HatchStyleDiagonalCross, HatchStyle05Percent, HatchStyle10Percent, HatchStyle20Percent, HatchStyle25Percent,
    HatchStyle30Percent, HatchStyle40Percent, HatchStyle50Percent, HatchStyle60Percent, HatchStyle70Percent,
    HatchStyle75Percent, HatchStyle80Percent, HatchStyle90Percent, HatchStyleLightDownwardDiagonal,
    HatchStyleLightUpwardDiagonal, HatchStyleDarkDownwardDiagonal, HatchStyleDarkUpwardDiagonal,
    HatchStyleWideDownwardDiagonal, HatchStyleWideUpwardDiagonal, HatchStyleLightVertical, HatchStyleLightHorizontal,
    HatchStyleNarrowVertical, HatchStyleNarrowHorizontal, HatchStyleDarkVertical, HatchStyleDarkHorizontal,
    HatchStyleDashedDownwardDiagonal, HatchStyleDashedUpwardDiagonal, HatchStyleDashedHorizontal,
    HatchStyleDashedVertical, HatchStyleSmallConfetti, HatchStyleLargeConfetti, HatchStyleZigZag, HatchStyleWave,
    HatchStyleDiagonalBrick, HatchStyleHorizontalBrick, HatchStyleWeave, HatchStylePlaid, HatchStyleDivot,
    HatchStyleDottedGrid, HatchStyleDottedDiamond, HatchStyleShingle, HatchStyleTrellis, HatchStyleSphere,
    HatchStyleSmallGrid, HatchStyleSmallCheckerBoard, HatchStyleLargeCheckerBoard, HatchStyleOutlinedDiamond,
    HatchStyleSolidDiamond, HatchStyleTotal,
    HatchStyleLargeGrid = HatchStyleCross, HatchStyleMin = HatchStyleHorizontal, HatchStyleMax = HatchStyleTotal - 1
};

// In these GDI+ constants the second lowest byte is the bits per pixel: (0x00021808 >> 8) & 0xFF =
// 0x18 = 24, and the three others give 0x20 = 32. PARGB means colour channels already multiplied
// by alpha, so its pixels cannot be read as plain ARGB without dividing that out.
constexpr PixelFormat PixelFormat24bppRGB = 0x00021808;
constexpr PixelFormat PixelFormat32bppRGB = 0x00022009;
constexpr PixelFormat PixelFormat32bppARGB = 0x0026200A;
constexpr PixelFormat PixelFormat32bppPARGB = 0x000E200B;

// ---------------------------------------------------------------------------------------------
// Start-up: our layer needs none, but the calls are kept and counted.

struct GdiplusStartupInput {
    // The member defaults make a plain GdiplusStartupInput ask for version 1 with no callback and
    // nothing suppressed, so callers need not fill it in.
    UINT GdiplusVersion = 1;
    void* DebugEventCallback = nullptr;
    BOOL SuppressBackgroundThread = FALSE;
    BOOL SuppressExternalCodecs = FALSE;
};
struct GdiplusStartupOutput {
    void* NotificationHook = nullptr;
    void* NotificationUnhook = nullptr;
};
// Pair each start-up with one GdiplusShutdown given the token written here. Two start-ups and one
// shutdown leave GdiplusActiveStartups at 1, which makes an unbalanced caller easy to find.
Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output);
void GdiplusShutdown(ULONG_PTR token);
// Our own: start-ups not yet shut down.
int GdiplusActiveStartups();

// ---------------------------------------------------------------------------------------------
// Values

class Color {
public:
    // The enum's underlying type is ARGB, so a name such as Color::Red converts to Color through
    // the one-argument constructor. Green is the half-bright 0x008000; the full channel is Lime.
    // Transparent is white with alpha 0, not black, which matters when a blend runs from it
    // without premultiplied colours.
    enum : ARGB {
        Black = 0xFF000000, White = 0xFFFFFFFF, Red = 0xFFFF0000, Green = 0xFF008000, Lime = 0xFF00FF00,
        Blue = 0xFF0000FF, Yellow = 0xFFFFFF00, Gray = 0xFF808080, DarkGray = 0xFFA9A9A9, LightGray = 0xFFD3D3D3,
        Silver = 0xFFC0C0C0, Transparent = 0x00FFFFFF, Orange = 0xFFFFA500, Cyan = 0xFF00FFFF, Magenta = 0xFFFF00FF
    };
    Color() = default;
    Color(BYTE r, BYTE g, BYTE b) : m_argb(MakeARGB(255, r, g, b)) {}
    // Alpha comes first here, while the three-byte form implies 255. Adding a fourth argument at
    // the end of a three-byte call therefore shifts the meaning of them all: Color(255, 0, 0) is
    // opaque red, Color(255, 0, 0, 128) is opaque dark blue.
    Color(BYTE a, BYTE r, BYTE g, BYTE b) : m_argb(MakeARGB(a, r, g, b)) {}
    // Implicit, so a bare number can stand for a Color, and it is read as 0xAARRGGBB. A Win32
    // COLORREF is laid out 0x00BBGGRR: RGB(255, 0, 0) is 0x000000FF and would become blue with
    // alpha 0, so convert one channel by channel.
    Color(ARGB argb) : m_argb(argb) {}
    static ARGB MakeARGB(BYTE a, BYTE r, BYTE g, BYTE b)
    {
        // Each byte is widened to ARGB before its shift; a BYTE alone would promote to signed int,
        // and 255 << 24 does not fit there. MakeARGB(255, 255, 128, 0) gives 0xFFFF8000.
        return (ARGB(a) << 24) | (ARGB(r) << 16) | (ARGB(g) << 8) | ARGB(b);
    }
    // The getters shift the wanted channel to the bottom and let the BYTE cast drop the rest. For
    // 0x80FF4020 they give A = 0x80, R = 0xFF, G = 0x40 and B = 0x20.
    BYTE GetA() const { return BYTE(m_argb >> 24); }
    BYTE GetAlpha() const { return GetA(); }
    BYTE GetR() const { return BYTE(m_argb >> 16); }
    BYTE GetRed() const { return GetR(); }
    BYTE GetG() const { return BYTE(m_argb >> 8); }
    BYTE GetGreen() const { return GetG(); }
    BYTE GetB() const { return BYTE(m_argb); }
    BYTE GetBlue() const { return GetB(); }
    ARGB GetValue() const { return m_argb; }
    void SetValue(ARGB argb) { m_argb = argb; }
    // QColor takes alpha last, the opposite of the four-byte Color constructor, so the order of
    // these arguments must stay as it is.
    QColor ToQColor() const { return QColor(GetR(), GetG(), GetB(), GetA()); }
    bool operator==(const Color& o) const { return m_argb == o.m_argb; }
    bool operator!=(const Color& o) const { return m_argb != o.m_argb; }

private:
    // The default is opaque black, not transparent. An omitted Color argument, such as the
    // background of HatchBrush, therefore paints.
    ARGB m_argb = 0xFF000000;
};

class Point {
public:
    Point() = default;
    Point(INT x, INT y) : X(x), Y(y) {}
    Point operator+(const Point& p) const { return Point(X + p.X, Y + p.Y); }
    Point operator-(const Point& p) const { return Point(X - p.X, Y - p.Y); }
    bool Equals(const Point& p) const { return X == p.X && Y == p.Y; }
    INT X = 0, Y = 0;
};

class PointF {
public:
    PointF() = default;
    PointF(REAL x, REAL y) : X(x), Y(y) {}
    // Implicit on purpose of overloads like AddLine(const Point&, const Point&), which forward to
    // the floating-point form. A 32-bit float holds whole numbers exactly up to 16777216; larger
    // coordinates may be rounded.
    PointF(const Point& p) : X(REAL(p.X)), Y(REAL(p.Y)) {}
    PointF operator+(const PointF& p) const { return PointF(X + p.X, Y + p.Y); }
    PointF operator-(const PointF& p) const { return PointF(X - p.X, Y - p.Y); }
    // An exact comparison without tolerance. Two points that should coincide after a transform can
    // differ in the last bit and compare unequal, so use a distance test for computed coordinates.
    bool Equals(const PointF& p) const { return X == p.X && Y == p.Y; }
    REAL X = 0, Y = 0;
};

class Size {
public:
    Size() = default;
    Size(INT w, INT h) : Width(w), Height(h) {}
    INT Width = 0, Height = 0;
};

class SizeF {
public:
    SizeF() = default;
    SizeF(REAL w, REAL h) : Width(w), Height(h) {}
    REAL Width = 0, Height = 0;
};

class Rect {
public:
    Rect() = default;
    Rect(INT x, INT y, INT w, INT h) : X(x), Y(y), Width(w), Height(h) {}
    Rect(const Point& p, const Size& s) : X(p.X), Y(p.Y), Width(s.Width), Height(s.Height) {}
    // Right and bottom are the first coordinates outside the rectangle. Rect(10, 20, 30, 40) has
    // right 40 and bottom 60; Contains(39, 59) holds and Contains(40, 59) does not.
    INT GetRight() const { return X + Width; }
    INT GetBottom() const { return Y + Height; }
    // A negative size counts as empty as well as a zero one. Contains agrees with this: with Width
    // <= 0 no x satisfies both x >= X and x < X + Width.
    BOOL IsEmptyArea() const { return Width <= 0 || Height <= 0; }
    BOOL Contains(INT x, INT y) const { return x >= X && x < X + Width && y >= Y && y < Y + Height; }
    BOOL Contains(const Point& p) const { return Contains(p.X, p.Y); }
    // Moves every edge outwards, so the size changes by twice the amount. Nothing stops a negative
    // amount from passing the middle: Rect(0, 0, 10, 10) inflated by -6 becomes (6, 6, -2, -2),
    // for which IsEmptyArea is true.
    void Inflate(INT dx, INT dy) { X -= dx; Y -= dy; Width += 2 * dx; Height += 2 * dy; }
    void Offset(INT dx, INT dy) { X += dx; Y += dy; }
    BOOL Equals(const Rect& r) const { return X == r.X && Y == r.Y && Width == r.Width && Height == r.Height; }
    INT X = 0, Y = 0, Width = 0, Height = 0;
};

class RectF {
public:
    RectF() = default;
    RectF(REAL x, REAL y, REAL w, REAL h) : X(x), Y(y), Width(w), Height(h) {}
    RectF(const PointF& p, const SizeF& s) : X(p.X), Y(p.Y), Width(s.Width), Height(s.Height) {}
    // Lets the Rect overloads of the drawing calls pass straight to the RectF ones. Width and
    // Height are carried over as they are, negative values included.
    RectF(const Rect& r) : X(REAL(r.X)), Y(REAL(r.Y)), Width(REAL(r.Width)), Height(REAL(r.Height)) {}
    REAL GetRight() const { return X + Width; }
    REAL GetBottom() const { return Y + Height; }
    BOOL IsEmptyArea() const { return Width <= 0 || Height <= 0; }
    BOOL Contains(REAL x, REAL y) const { return x >= X && x < X + Width && y >= Y && y < Y + Height; }
    BOOL Contains(const PointF& p) const { return Contains(p.X, p.Y); }
    void Inflate(REAL dx, REAL dy) { X -= dx; Y -= dy; Width += 2 * dx; Height += 2 * dy; }
    void Offset(REAL dx, REAL dy) { X += dx; Y += dy; }
    BOOL Equals(const RectF& r) const { return X == r.X && Y == r.Y && Width == r.Width && Height == r.Height; }
    QRectF ToQRectF() const { return QRectF(X, Y, Width, Height); }
    REAL X = 0, Y = 0, Width = 0, Height = 0;
};

// Points transform as row vectors, p' = p M, as in GDI+ and Qt alike.
// Our own: t with op applied first (prepend) or last (append), for matrices, brushes and Graphics.
inline void Compose(QTransform& t, const QTransform& op, MatrixOrder order)
{
    // With row vectors the left factor acts first. Take t as a shift by (10, 0) and op as a scale
    // by 2: prepending sends (1, 0) to (2, 0) and then (12, 0), appending sends it to (11, 0) and
    // then (22, 0). Swapping the operands would reverse the meaning of MatrixOrder for every
    // caller.
    t = order == MatrixOrderPrepend ? op * t : t * op;
}

class Matrix {
public:
    Matrix() = default;
    // The arguments are the first two columns of a 3 x 3 matrix, row by row: x' = x * m11 + y *
    // m21 + dx and y' = x * m12 + y * m22 + dy. The third column is 0, 0, 1, so a matrix built
    // this way is affine.
    Matrix(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy) : m_t(m11, m12, m21, m22, dx, dy) {}
    explicit Matrix(const QTransform& t) : m_t(t) {}
    Matrix* Clone() const { return new Matrix(m_t); }
    Status Reset() { m_t.reset(); return Ok; }
    Status Translate(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend);
    Status Scale(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend);
    Status Rotate(REAL angle, MatrixOrder order = MatrixOrderPrepend);
    Status RotateAt(REAL angle, const PointF& center, MatrixOrder order = MatrixOrderPrepend);
    BOOL IsIdentity() const { return m_t.isIdentity(); }
    // The array is both input and output, so copy it first if the untransformed points are still
    // needed. Count defaults to 1, which makes passing the address of a single point enough; an
    // array needs its length given.
    Status TransformPoints(PointF* pts, INT count = 1) const;
    Status TransformPoints(Point* pts, INT count = 1) const;
    Status GetLastStatus() const { return Ok; }
    const QTransform& Q() const { return m_t; }
    void Apply(const QTransform& op, MatrixOrder order) { Compose(m_t, op, order); }

private:
    QTransform m_t;
};

struct ColorMatrix {
    // Has no default values, so fill all 25 entries before use. GDI+ multiplies the row vector (R,
    // G, B, A, 1), channels scaled to 0..1, by this matrix: ones on the diagonal leave colours
    // alone, and the last row adds constants, so m[4][0] = 0.2 raises red by 0.2.
    REAL m[5][5];
};

// ---------------------------------------------------------------------------------------------
// Images

class Image {
public:
    // The WCHAR and wchar_t constructors can coexist because the two are distinct types on this
    // platform; an L"" literal picks the wchar_t one. A file that cannot be loaded does not show
    // at the call, so check GetLastStatus before using the pixels.
    Image(const WCHAR* filename, BOOL useEmbeddedColorManagement = FALSE);
    Image(const wchar_t* filename, BOOL useEmbeddedColorManagement = FALSE);
    virtual ~Image() = default;
    // Virtual so that cloning through an Image pointer gives back a Bitmap when the object is one.
    // The caller owns the result and may delete it through Image, whose destructor is virtual.
    virtual Image* Clone() const;
    // A null QImage has width and height 0, so code that divides by the size must allow for an
    // image without pixels.
    UINT GetWidth() const { return UINT(m_image.width()); }
    UINT GetHeight() const { return UINT(m_image.height()); }
    REAL GetHorizontalResolution() const { return m_dpiX; }
    REAL GetVerticalResolution() const { return m_dpiY; }
    Status GetLastStatus() const { return m_status; }
    // Our own: the pixels (Format_ARGB32).
    const QImage& Q() const { return m_image; }
    // Gives write access to the stored pixels, so whoever assigns here must keep the format
    // Format_ARGB32 that the other users of m_image expect. QImage shares its data between copies
    // until one is written to, so a copy taken earlier keeps its old pixels.
    QImage& Q() { return m_image; }

protected:
    // For derived classes that fill m_image from something other than a file. It leaves a null
    // image with status Ok, so such a constructor has to record its own failure.
    Image() = default;
    void Load(const QString& path);
    QImage m_image;
    REAL m_dpiX = 96, m_dpiY = 96;
    // Mutable so that const methods can record a failure too; the status can therefore change on
    // an object held by const pointer.
    mutable Status m_status = Ok;
};

class Bitmap : public Image {
public:
    Bitmap(INT width, INT height, PixelFormat format = PixelFormat32bppARGB);
    Bitmap(HBITMAP hbm, HPALETTE hpal);
    Bitmap(const BITMAPINFO* info, void* bits);
    Bitmap(const WCHAR* filename, BOOL useEmbeddedColorManagement = FALSE) : Image(filename, useEmbeddedColorManagement) {}
    Bitmap(const wchar_t* filename, BOOL useEmbeddedColorManagement = FALSE) : Image(filename, useEmbeddedColorManagement) {}
    explicit Bitmap(const QImage& image);
    Image* Clone() const override { return new Bitmap(m_image); }
    Status GetPixel(INT x, INT y, Color* color) const;
    Status SetPixel(INT x, INT y, const Color& color);
};

class ImageAttributes {
public:
    ImageAttributes() = default;
    // Copies the key and the matrix by value, so changing the clone leaves the original alone.
    ImageAttributes* Clone() const { return new ImageAttributes(*this); }
    Status SetColorKey(const Color& low, const Color& high, ColorAdjustType type = ColorAdjustTypeDefault);
    Status ClearColorKey(ColorAdjustType type = ColorAdjustTypeDefault);
    Status SetColorMatrix(const ColorMatrix* matrix, ColorMatrixFlags flags = ColorMatrixFlagsDefault,
                          ColorAdjustType type = ColorAdjustTypeDefault);
    Status Reset(ColorAdjustType type = ColorAdjustTypeDefault);
    Status GetLastStatus() const { return Ok; }
    // Our own: the attributes applied to a copy of the pixels.
    QImage Apply(const QImage& in) const;

private:
    // An empty optional means the adjustment is not set, which differs from one set to a neutral
    // value. There is one key and one matrix for the whole object, with no separate slot for each
    // ColorAdjustType.
    std::optional<std::pair<Color, Color>> m_key;
    std::optional<ColorMatrix> m_matrix;
};

// ---------------------------------------------------------------------------------------------
// Brushes and pens

class Brush {
public:
    // Virtual because brushes are deleted through this base: Pen keeps its brush in a
    // unique_ptr<Brush>, and callers delete what Clone returns.
    virtual ~Brush() = default;
    virtual Brush* Clone() const = 0;
    BrushType GetType() const { return m_type; }
    Status GetLastStatus() const { return m_status; }
    // Our own: the Qt brush for a painter whose world-to-device transform is deviceT.
    virtual QBrush ToQBrush(const QTransform& deviceT) const = 0;

protected:
    explicit Brush(BrushType t) : m_type(t) {}
    BrushType m_type;
    mutable Status m_status = Ok;
};

class SolidBrush : public Brush {
public:
    explicit SolidBrush(const Color& c) : Brush(BrushTypeSolidColor), m_color(c) {}
    Brush* Clone() const override { return new SolidBrush(m_color); }
    // Writes through the pointer without a check, as do the other inline getters of the brushes
    // and pens, so the caller must pass a valid Color.
    Status GetColor(Color* c) const { *c = m_color; return Ok; }
    Status SetColor(const Color& c) { m_color = c; return Ok; }
    // The transform is ignored since a flat colour looks the same under any mapping. The other
    // brushes need it, so callers have to pass the painter's real transform whatever the brush
    // type.
    QBrush ToQBrush(const QTransform&) const override { return QBrush(m_color.ToQColor()); }

private:
    Color m_color;
};

class HatchBrush : public Brush {
public:
    // Leaving out the background gives opaque black gaps between the hatch lines. Pass a colour
    // with alpha 0 to let what lies beneath show through.
    HatchBrush(HatchStyle style, const Color& fore, const Color& back = Color());
    Brush* Clone() const override { return new HatchBrush(m_style, m_fore, m_back); }
    HatchStyle GetHatchStyle() const { return m_style; }
    Status GetForegroundColor(Color* c) const { *c = m_fore; return Ok; }
    Status GetBackgroundColor(Color* c) const { *c = m_back; return Ok; }
    // Qt carries a brush along with the painter's transform, whereas the hatch must stay fixed to
    // the device grid. The result therefore suits just the deviceT it was made for; used under
    // another transform, the pattern would be scaled or shifted.
    QBrush ToQBrush(const QTransform& deviceT) const override;

private:
    HatchStyle m_style;
    Color m_fore, m_back;
};

// Shared by the brushes that carry their own transform.
class TransformableBrush : public Brush {
public:
    // Replaces the whole brush transform, dropping earlier translations and rotations, and copies
    // the matrix so that later changes to m have no effect. The pointer is dereferenced unchecked
    // and must not be null.
    Status SetTransform(const Matrix* m) { m_xform = m->Q(); return Ok; }
    Status TranslateTransform(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend);
    Status RotateTransform(REAL angle, MatrixOrder order = MatrixOrderPrepend);
    Status SetWrapMode(WrapMode mode) { m_wrap = mode; return Ok; }

protected:
    using Brush::Brush;
    QTransform m_xform;
    WrapMode m_wrap = WrapModeTile;
};

class TextureBrush : public TransformableBrush {
public:
    TextureBrush(Image* image, WrapMode wrap = WrapModeTile);
    TextureBrush(Image* image, WrapMode wrap, const RectF& srcRect);
    TextureBrush(Image* image, WrapMode wrap, const Rect& srcRect);
    TextureBrush(Image* image, const Rect& srcRect, const ImageAttributes* attrs = nullptr);
    Brush* Clone() const override;
    QBrush ToQBrush(const QTransform& deviceT) const override;

private:
    // The brush holds a tile image and no pointer to the Image it came from, so drawing does not
    // go back to the source object.
    QImage m_tile;
};

// The blend, interpolation colours and gamma of both gradient brushes. Positions run from the
// gradient's first colour (0) to its second (1): start to end of a linear gradient, boundary
// to centre of a path gradient.
class GradientBrush : public TransformableBrush {
public:
    // The arrays run in parallel and each needs count entries. A factor of 0 gives the gradient's
    // first colour and 1 its second: factors {0, 1, 0} at positions {0, 0.5, 1} go from the first
    // colour to the second in the middle and back again.
    Status SetBlend(const REAL* factors, const REAL* positions, INT count);
    // A blend rising along a normal distribution's cumulative curve (two standard deviations
    // either side) from 0 to scale at focus and falling back to 0 at the end.
    Status SetBlendBellShape(REAL focus, REAL scale = 1.0f);
    // Gives whole colours at the positions, in place of mixing the gradient's own two. Colors and
    // positions are parallel arrays of count entries, running from 0 to 1.
    Status SetInterpolationColors(const Color* colors, const REAL* positions, INT count);
    Status SetGammaCorrection(BOOL on) { m_gamma = on; return Ok; }

protected:
    using TransformableBrush::TransformableBrush;
    // The stops as drawn, from the colours at blend positions 0 and 1; reversed puts blend
    // position p at 1 - p.
    QGradientStops BlendStops(const Color& first, const Color& second, bool reversed) const;

private:
    // The pair order is the reverse of SetBlend's arguments, which take factors first; mixing up
    // first and second still compiles as both are REAL.
    std::vector<std::pair<REAL, REAL>> m_blend;  // position, factor
    std::vector<std::pair<REAL, Color>> m_interp;
    BOOL m_gamma = FALSE;
};

class LinearGradientBrush : public GradientBrush {
public:
    LinearGradientBrush(const PointF& p1, const PointF& p2, const Color& c1, const Color& c2);
    LinearGradientBrush(const Point& p1, const Point& p2, const Color& c1, const Color& c2);
    LinearGradientBrush(const RectF& rect, const Color& c1, const Color& c2, LinearGradientMode mode);
    LinearGradientBrush(const Rect& rect, const Color& c1, const Color& c2, LinearGradientMode mode);
    // An int in the last place picks this angle form, since int converts to REAL but not to
    // LinearGradientMode. Passing 1 means one degree, while LinearGradientModeVertical, which has
    // the value 1, picks the mode form.
    LinearGradientBrush(const RectF& rect, const Color& c1, const Color& c2, REAL angle, BOOL isAngleScalable = FALSE);
    LinearGradientBrush(const Rect& rect, const Color& c1, const Color& c2, REAL angle, BOOL isAngleScalable = FALSE);
    // The copy constructor carries over the colours, geometry, blend, wrap mode and brush
    // transform together, so a new field is cloned without any change here.
    Brush* Clone() const override { return new LinearGradientBrush(*this); }
    // Writes two entries, so colors must point to an array of at least two.
    Status GetLinearColors(Color* colors) const { colors[0] = m_c1; colors[1] = m_c2; return Ok; }
    QBrush ToQBrush(const QTransform& deviceT) const override;
    // Our own: the colour stops as they are drawn.
    QGradientStops Stops() const;

private:
    void InitRect(const RectF& rect, const Color& c1, const Color& c2, QPointF from, QPointF to);
    RectF m_rect;
    QTransform m_shape;  // gradient space to world, before the brush transform
    QPointF m_from, m_to;
    Color m_c1, m_c2;
};

class GraphicsPath;

class PathGradientBrush : public GradientBrush {
public:
    explicit PathGradientBrush(const GraphicsPath* path);
    PathGradientBrush(const PointF* points, INT count, WrapMode wrap = WrapModeClamp);
    PathGradientBrush(const Point* points, INT count, WrapMode wrap = WrapModeClamp);
    Brush* Clone() const override { return new PathGradientBrush(*this); }
    Status SetCenterColor(const Color& c) { m_center = c; return Ok; }
    Status GetCenterColor(Color* c) const { *c = m_center; return Ok; }
    Status SetCenterPoint(const PointF& p) { m_centerPoint = p; return Ok; }
    Status SetCenterPoint(const Point& p) { m_centerPoint = PointF(p); return Ok; }
    Status GetCenterPoint(PointF* p) const { *p = m_centerPoint; return Ok; }
    // The count is passed by pointer, as GDI+ has it, so a caller needs a variable and not a
    // literal. One colour is enough for a boundary of a single colour; otherwise the colours go
    // with the boundary points in order.
    Status SetSurroundColors(const Color* colors, INT* count);
    INT GetPointCount() const { return INT(m_boundary.size()); }
    // A single brush stands only for an ellipse boundary; otherwise Graphics fills with Render.
    QBrush ToQBrush(const QTransform& deviceT) const override;
    // The gradient over the device pixels of area (premultiplied), worldToDevice mapping the
    // world coordinates to device ones; each pixel takes its colour at its centre.
    QImage Render(const QTransform& worldToDevice, const QRect& area) const;
    // Ask this before using ToQBrush for a fill: when it is false the boundary is a general
    // outline and one Qt brush cannot reproduce the gradient.
    bool IsEllipse() const { return m_ellipse.has_value(); }
    QPolygonF Boundary() const;

private:
    void InitPoints(const std::vector<PointF>& pts);
    // This t runs against the blend positions, which start at the boundary: blend position 0.25
    // lies at t = 1 - 0.25 = 0.75. That is the case the reversed argument of BlendStops exists
    // for.
    QGradientStops Stops(const Color& surround) const;  // t = 0 at the centre, 1 at the boundary
    std::vector<PointF> m_boundary;
    std::optional<RectF> m_ellipse;
    // Starts with one white entry, and the centre colour is white too, so a brush whose colours
    // are not set paints plain white. The braces make a list of one Color, not a vector of that
    // many elements.
    std::vector<Color> m_surround{Color(0xFFFFFFFF)};
    Color m_center{0xFFFFFFFF};
    PointF m_centerPoint;
    PointF m_focus;
};

class Pen {
public:
    Pen(const Color& color, REAL width = 1.0f);
    Pen(const Brush* brush, REAL width = 1.0f);
    // Written by hand because the unique_ptr<Brush> member rules out a generated copy. A field
    // added to Pen has to be carried over in this constructor as well, or Clone, which relies on
    // it, loses the field.
    Pen(const Pen& other);
    Pen& operator=(const Pen&) = delete;
    ~Pen() = default;
    Pen* Clone() const { return new Pen(*this); }
    REAL GetWidth() const { return m_width; }
    // Dropping the brush is what makes the new colour count, as a pen made from a brush would
    // otherwise still hold it. GetColor returns m_color whether or not a brush is set, so it does
    // not describe a brush pen.
    Status SetColor(const Color& c) { m_color = c; m_brush.reset(); return Ok; }
    Status GetColor(Color* c) const { *c = m_color; return Ok; }
    Status SetDashStyle(DashStyle s);
    DashStyle GetDashStyle() const { return m_dashStyle; }
    // Dash and gap lengths alternate and are measured in pen widths, not pixels: {3, 1} on a pen
    // of width 2 draws 6 units and skips 2. Widening the pen stretches the pattern with it.
    Status SetDashPattern(const REAL* pattern, INT count);
    INT GetDashPatternCount() const { return INT(m_dash.size()); }
    // Size the array by GetDashPatternCount first and pass that count.
    Status GetDashPattern(REAL* pattern, INT count) const;
    Status SetLineJoin(LineJoin j) { m_join = j; return Ok; }
    LineJoin GetLineJoin() const { return m_join; }
    Status SetAlignment(PenAlignment a) { m_align = a; return Ok; }
    PenAlignment GetAlignment() const { return m_align; }
    Status GetLastStatus() const { return Ok; }
    // Our own: the Qt pen for a painter whose world-to-device transform is deviceT.
    QPen ToQPen(const QTransform& deviceT) const;

private:
    Color m_color;
    std::unique_ptr<Brush> m_brush;
    REAL m_width;
    DashStyle m_dashStyle = DashStyleSolid;
    std::vector<REAL> m_dash;
    REAL m_dashOffset = 0;
    DashCap m_dashCap = DashCapFlat;
    LineJoin m_join = LineJoinMiter;
    LineCap m_startCap = LineCapFlat, m_endCap = LineCapFlat;
    REAL m_miter = 10.0f;
    PenAlignment m_align = PenAlignmentCenter;
};

// ---------------------------------------------------------------------------------------------
// Paths

class GraphicsPath {
public:
    explicit GraphicsPath(FillMode mode = FillModeAlternate) : m_fill(mode) {}
    // Points and types are parallel arrays of count entries, each type byte built from
    // PathPointType values. The types decide how the points are joined, so a Bezier run needs its
    // points in complete groups of three.
    GraphicsPath(const PointF* points, const BYTE* types, INT count, FillMode mode = FillModeAlternate);
    GraphicsPath(const Point* points, const BYTE* types, INT count, FillMode mode = FillModeAlternate);
    GraphicsPath* Clone() const { return new GraphicsPath(*this); }
    Status Reset();
    // Adds no point and merely notes that the next piece begins a new figure. Calling it twice in
    // a row, or before the first piece, therefore leaves no empty figure behind.
    Status StartFigure() { m_newFigure = true; return Ok; }
    Status CloseFigure();
    // Pieces added to an open figure are joined by a straight line. After (0,0)-(10,0), adding
    // (10,10)-(0,10) also draws the side from (10,0) to (10,10); call StartFigure between them to
    // keep the lines apart.
    Status AddLine(const PointF& a, const PointF& b);
    Status AddLine(REAL x1, REAL y1, REAL x2, REAL y2) { return AddLine(PointF(x1, y1), PointF(x2, y2)); }
    Status AddLine(const Point& a, const Point& b) { return AddLine(PointF(a), PointF(b)); }
    // With both INT and REAL forms present, a call that mixes the two, such as AddLine(1, 2.5f, 3,
    // 4), is ambiguous and does not compile. Make all the coordinates one type; the same holds for
    // the other calls overloaded like this.
    Status AddLine(INT x1, INT y1, INT x2, INT y2) { return AddLine(PointF(REAL(x1), REAL(y1)), PointF(REAL(x2), REAL(y2))); }
    Status AddLines(const PointF* pts, INT count);
    Status AddLines(const Point* pts, INT count);
    // The rectangle bounds the full ellipse, not the arc. Angles start at the positive x axis: in
    // (0, 0, 100, 100) a start of 0 with a sweep of 90 runs from (100, 50) down to (50, 100), and
    // a negative sweep goes the other way round.
    Status AddArc(const RectF& r, REAL start, REAL sweep);
    Status AddArc(const Rect& r, REAL start, REAL sweep) { return AddArc(RectF(r), start, sweep); }
    Status AddArc(REAL x, REAL y, REAL w, REAL h, REAL start, REAL sweep) { return AddArc(RectF(x, y, w, h), start, sweep); }
    Status AddArc(INT x, INT y, INT w, INT h, REAL start, REAL sweep) { return AddArc(RectF(REAL(x), REAL(y), REAL(w), REAL(h)), start, sweep); }
    Status AddBezier(const PointF& p1, const PointF& p2, const PointF& p3, const PointF& p4);
    Status AddBezier(const Point& p1, const Point& p2, const Point& p3, const Point& p4)
    {
        return AddBezier(PointF(p1), PointF(p2), PointF(p3), PointF(p4));
    }
    Status AddBezier(REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4)
    {
        return AddBezier(PointF(x1, y1), PointF(x2, y2), PointF(x3, y3), PointF(x4, y4));
    }
    // Curves share their end points, so the count must be 1 + 3n: 4 points make one curve, 7 make
    // two. The seventh point would be the end of the second curve, whose start is the fourth
    // point.
    Status AddBeziers(const PointF* pts, INT count);
    Status AddBeziers(const Point* pts, INT count);
    // The curve passes through the given points, and a tension of 0 makes it straight lines. With
    // points (0,0), (30,0), (60,30) and tension 0.5, the chord around the middle point is (60,30);
    // a sixth of it, (10,5), puts the control points at (20,-5) and (40,5).
    Status AddCurve(const PointF* pts, INT count, REAL tension = 0.5f);
    Status AddCurve(const Point* pts, INT count, REAL tension = 0.5f);
    // Adds part of the spline: offset is the index of the point to start at and numberOfSegments
    // how many gaps to cover. With 5 points, offset 1 and 2 segments it runs from point 1 to point
    // 3, so offset + numberOfSegments must not exceed count - 1.
    Status AddCurve(const PointF* pts, INT count, INT offset, INT numberOfSegments, REAL tension);
    // Also curves from the last point back to the first, so the first point need not be repeated
    // at the end of the array.
    Status AddClosedCurve(const PointF* pts, INT count, REAL tension = 0.5f);
    Status AddClosedCurve(const Point* pts, INT count, REAL tension = 0.5f);
    Status AddRectangle(const RectF& r);
    Status AddRectangle(const Rect& r) { return AddRectangle(RectF(r)); }
    Status AddEllipse(const RectF& r);
    Status AddEllipse(const Rect& r) { return AddEllipse(RectF(r)); }
    Status AddEllipse(REAL x, REAL y, REAL w, REAL h) { return AddEllipse(RectF(x, y, w, h)); }
    Status AddEllipse(INT x, INT y, INT w, INT h) { return AddEllipse(RectF(REAL(x), REAL(y), REAL(w), REAL(h))); }
    Status AddPie(const RectF& r, REAL start, REAL sweep);
    Status AddPie(const Rect& r, REAL start, REAL sweep) { return AddPie(RectF(r), start, sweep); }
    Status AddPolygon(const PointF* pts, INT count);
    Status AddPolygon(const Point* pts, INT count);
    Status AddPath(const GraphicsPath* path, BOOL connect);
    INT GetPointCount() const { return INT(m_pts.size()); }
    Status GetPathPoints(PointF* pts, INT count) const;
    Status GetPathPoints(Point* pts, INT count) const;
    Status GetPathTypes(BYTE* types, INT count) const;
    Status GetLastPoint(PointF* p) const;
    Status GetBounds(RectF* bounds, const Matrix* matrix = nullptr, const Pen* pen = nullptr) const;
    Status GetBounds(Rect* bounds, const Matrix* matrix = nullptr, const Pen* pen = nullptr) const;
    Status Transform(const Matrix* matrix);
    Status Flatten(const Matrix* matrix = nullptr, REAL flatness = 0.25f);
    // Writing class Graphics here also declares the name in the Gdiplus namespace, which is needed
    // because its forward declaration comes further down.
    BOOL IsVisible(REAL x, REAL y, const class Graphics* g = nullptr) const;
    Status GetLastStatus() const { return Ok; }
    // Our own
    QPainterPath ToQPainterPath() const;
    // Returns a reference to the member, which a later change to the path may clear; copy the
    // value if it has to outlast the next Add call.
    const std::optional<RectF>& EllipseOnly() const { return m_ellipse; }

private:
    void Begin(const PointF& p, bool connect);  // first point of an added piece
    // Appends three points, the two controls and the end. The start must already be the last point
    // stored, so call Begin or an earlier tail first; a lone curve thus takes 4 entries.
    void AddBezierTail(const PointF& c1, const PointF& c2, const PointF& e) { Push(c1, PathPointTypeBezier); Push(c2, PathPointTypeBezier); Push(e, PathPointTypeBezier); }
    // Appends to both vectors together, which keeps entry i of m_types describing entry i of
    // m_pts. Adding to one vector alone would shift the meaning of every later point.
    void Push(const PointF& p, BYTE type) { m_pts.push_back(p); m_types.push_back(type); }
    void ArcBeziers(const RectF& r, REAL start, REAL sweep, bool connect);
    void CurveBeziers(const std::vector<PointF>& pts, REAL tension, bool closed, INT offset, INT segments);
    // Call this from whatever changes the outline. If a line were added to an ellipse without it,
    // EllipseOnly would still report the bare ellipse and a path gradient could take the wrong
    // shape.
    void Touch() { m_ellipse.reset(); }
    std::vector<PointF> m_pts;
    std::vector<BYTE> m_types;
    FillMode m_fill;
    // True from the start, so the first piece begins a figure without a StartFigure call.
    bool m_newFigure = true;
    std::optional<RectF> m_ellipse;  // the path is exactly one ellipse
};

// ---------------------------------------------------------------------------------------------
// Text

class FontCollection;

class FontFamily {
public:
    FontFamily() = default;
    FontFamily(const WCHAR* name, const FontCollection* collection = nullptr);
    FontFamily(const wchar_t* name, const FontCollection* collection = nullptr);
    explicit FontFamily(const QString& windowsName);
    FontFamily* Clone() const { return new FontFamily(*this); }
    // Availability rests on the mapped face, not on the name asked for. A default-constructed
    // family is not available, and as GetLastStatus is a constant here, this is the call that
    // tells a missing face.
    BOOL IsAvailable() const { return !m_family.isEmpty(); }
    Status GetLastStatus() const { return Ok; }
    const QString& WindowsName() const { return m_windowsName; }
    const QString& Family() const { return m_family; }

private:
    QString m_windowsName;
    QString m_family;  // the installed face it maps to
};

class Graphics;

class Font {
public:
    Font(HDC hdc);
    Font(HDC hdc, const LOGFONTA* logfont);
    Font(HDC hdc, HFONT hfont);
    Font(const WCHAR* family, REAL emSize, INT style = FontStyleRegular, Unit unit = UnitPoint,
         const FontCollection* collection = nullptr);
    Font(const wchar_t* family, REAL emSize, INT style = FontStyleRegular, Unit unit = UnitPoint,
         const FontCollection* collection = nullptr);
    Font(const FontFamily* family, REAL emSize, INT style = FontStyleRegular, Unit unit = UnitPoint);
    Font* Clone() const { return new Font(*this); }
    REAL GetSize() const { return m_size; }
    INT GetStyle() const { return m_style; }
    Unit GetUnit() const { return m_unit; }
    Status GetFamily(FontFamily* family) const { *family = m_family; return Ok; }
    REAL GetHeight(const Graphics* g) const;
    REAL GetHeight(REAL dpi) const;
    Status GetLogFontA(const Graphics* g, LOGFONTA* lf) const;
    BOOL IsAvailable() const { return m_family.IsAvailable(); }
    Status GetLastStatus() const { return m_status; }
    // Our own: the em height in world units on a graphics of the given resolution and page
    // scale, and a Qt font at a whole pixel size with the factor that scales it to that height.
    REAL EmWorld(REAL dpi, REAL pageToPixels) const;
    // QFont takes its pixel size as an int, so a fractional em is reached by scaling: a 27 pixel
    // font standing for an em of 13.5 needs a factor of 0.5. The factor comes back through scale
    // and has to be applied to the glyphs and to metrics taken from the font.
    QFont ToQFont(REAL emWorld, double* scale, bool antialias) const;

private:
    void InitFromLogFont(HDC hdc, const LOGFONT& lf);
    FontFamily m_family;
    REAL m_size = 0;
    INT m_style = FontStyleRegular;
    Unit m_unit = UnitPoint;
    std::optional<LOGFONT> m_log;  // made from a GDI font: every field reaches the drawing
    Status m_status = Ok;
};

class StringFormat {
public:
    explicit StringFormat(INT flags = 0, LANGID language = 0) : m_flags(flags) {}
    // Takes a pointer as GDI+ does; Clone passes this to it, so a field it failed to copy would be
    // missing from clones.
    StringFormat(const StringFormat* format);
    StringFormat* Clone() const { return new StringFormat(this); }
    // Returned as const, so take a Clone to change alignment or flags rather than casting the
    // const away.
    static const StringFormat* GenericDefault();
    static const StringFormat* GenericTypographic();
    // Replaces the whole set. To add one flag, pass GetFormatFlags() | StringFormatFlagsNoWrap;
    // passing the new flag alone clears the others.
    Status SetFormatFlags(INT flags) { m_flags = flags; return Ok; }
    INT GetFormatFlags() const { return m_flags; }
    Status SetAlignment(StringAlignment a) { m_align = a; return Ok; }
    StringAlignment GetAlignment() const { return m_align; }
    // Places the block of lines across the reading direction, which is vertically for horizontal
    // text, while SetAlignment works along each line. Centring text in a rectangle takes both.
    Status SetLineAlignment(StringAlignment a) { m_lineAlign = a; return Ok; }
    StringAlignment GetLineAlignment() const { return m_lineAlign; }
    StringTrimming GetTrimming() const { return m_trimming; }
    HotkeyPrefix GetHotkeyPrefix() const { return m_hotkey; }
    Status GetLastStatus() const { return Ok; }
    bool Typographic() const { return m_typographic; }

private:
    INT m_flags = 0;
    StringAlignment m_align = StringAlignmentNear;
    StringAlignment m_lineAlign = StringAlignmentNear;
    StringTrimming m_trimming = StringTrimmingCharacter;
    HotkeyPrefix m_hotkey = HotkeyPrefixNone;
    bool m_typographic = false;  // no side padding
};

// ---------------------------------------------------------------------------------------------
// Graphics

class Graphics {
public:
    explicit Graphics(HDC hdc);
    // The painter works on the image's own pixels, so the image must outlive the Graphics, and the
    // Graphics should be destroyed before the pixels are used elsewhere.
    explicit Graphics(Image* image);
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;
    ~Graphics();

    // Stores the mode and leaves the painter alone; it takes effect with the next drawing call.
    Status SetCompositingMode(CompositingMode m) { m_compositing = m; return Ok; }
    Status SetCompositingQuality(CompositingQuality q) { m_compositingQuality = q; return Ok; }
    Status SetSmoothingMode(SmoothingMode m);
    Status SetPixelOffsetMode(PixelOffsetMode m);
    Status SetInterpolationMode(InterpolationMode m) { m_interpolation = m; return Ok; }
    Status SetTextRenderingHint(TextRenderingHint h) { m_textHint = h; return Ok; }
    Status SetPageUnit(Unit u);
    REAL GetDpiY() const;

    // Replaces the world transform and leaves the page unit and the device context's mapping as
    // they are. The matrix is copied, and m must not be null.
    Status SetTransform(const Matrix* m) { m_world = m->Q(); return Ok; }
    // Under the default order the latest call acts on points first. TranslateTransform(100, 0)
    // followed by RotateTransform(90) turns (10, 0) into (0, 10) and then moves it to (100, 10),
    // which rotates a shape about its own origin.
    Status TranslateTransform(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend);
    Status RotateTransform(REAL angle, MatrixOrder order = MatrixOrderPrepend);

    Status SetClip(const Rect& r, CombineMode mode = CombineModeReplace) { return SetClip(RectF(r), mode); }
    // The rectangle is in world coordinates but the clip is kept in device pixels, so changing the
    // transform afterwards does not move it. The default mode discards the present clip; use
    // IntersectClip to narrow it.
    Status SetClip(const RectF& r, CombineMode mode = CombineModeReplace);
    Status SetClip(const GraphicsPath* path, CombineMode mode = CombineModeReplace);
    Status SetClip(const Graphics* g, CombineMode mode = CombineModeReplace);
    Status IntersectClip(const RectF& r) { return SetClip(r, CombineModeIntersect); }
    Status IntersectClip(const Rect& r) { return SetClip(RectF(r), CombineModeIntersect); }

    // Returns a key for Restore, so keep it. Numbering starts at 1, which leaves 0 free for a
    // caller to mean nothing saved.
    GraphicsState Save();
    Status Restore(GraphicsState state);
    Status Flush(FlushIntention = FlushIntentionFlush) { return Ok; }
    Status Clear(const Color& c);
    Status GetLastStatus() const { return m_status; }

    // Outlines
    Status DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2);
    Status DrawLine(const Pen* pen, INT x1, INT y1, INT x2, INT y2) { return DrawLine(pen, REAL(x1), REAL(y1), REAL(x2), REAL(y2)); }
    Status DrawLine(const Pen* pen, const PointF& a, const PointF& b) { return DrawLine(pen, a.X, a.Y, b.X, b.Y); }
    Status DrawLine(const Pen* pen, const Point& a, const Point& b) { return DrawLine(pen, a.X, a.Y, b.X, b.Y); }
    Status DrawLines(const Pen* pen, const PointF* pts, INT count);
    Status DrawLines(const Pen* pen, const Point* pts, INT count);
    // The pen is centred on the outline, so half its width falls outside the rectangle. With
    // whole-number pixel centres, a 1 pixel pen on (10, 10, 20, 20) covers columns 10 to 30, 21 of
    // them, where filling the same rectangle covers 20.
    Status DrawRectangle(const Pen* pen, const RectF& r);
    Status DrawRectangle(const Pen* pen, const Rect& r) { return DrawRectangle(pen, RectF(r)); }
    Status DrawRectangle(const Pen* pen, REAL x, REAL y, REAL w, REAL h) { return DrawRectangle(pen, RectF(x, y, w, h)); }
    Status DrawRectangle(const Pen* pen, INT x, INT y, INT w, INT h) { return DrawRectangle(pen, RectF(REAL(x), REAL(y), REAL(w), REAL(h))); }
    Status DrawEllipse(const Pen* pen, const RectF& r);
    Status DrawEllipse(const Pen* pen, const Rect& r) { return DrawEllipse(pen, RectF(r)); }
    Status DrawEllipse(const Pen* pen, REAL x, REAL y, REAL w, REAL h) { return DrawEllipse(pen, RectF(x, y, w, h)); }
    Status DrawEllipse(const Pen* pen, INT x, INT y, INT w, INT h) { return DrawEllipse(pen, RectF(REAL(x), REAL(y), REAL(w), REAL(h))); }
    Status DrawArc(const Pen* pen, const RectF& r, REAL start, REAL sweep);
    Status DrawArc(const Pen* pen, const Rect& r, REAL start, REAL sweep) { return DrawArc(pen, RectF(r), start, sweep); }
    Status DrawArc(const Pen* pen, REAL x, REAL y, REAL w, REAL h, REAL start, REAL sweep) { return DrawArc(pen, RectF(x, y, w, h), start, sweep); }
    Status DrawArc(const Pen* pen, INT x, INT y, INT w, INT h, REAL start, REAL sweep) { return DrawArc(pen, RectF(REAL(x), REAL(y), REAL(w), REAL(h)), start, sweep); }
    Status DrawPie(const Pen* pen, const RectF& r, REAL start, REAL sweep);
    Status DrawPie(const Pen* pen, const Rect& r, REAL start, REAL sweep) { return DrawPie(pen, RectF(r), start, sweep); }
    Status DrawPolygon(const Pen* pen, const PointF* pts, INT count);
    Status DrawPolygon(const Pen* pen, const Point* pts, INT count);
    Status DrawBezier(const Pen* pen, const PointF& p1, const PointF& p2, const PointF& p3, const PointF& p4);
    Status DrawBezier(const Pen* pen, const Point& p1, const Point& p2, const Point& p3, const Point& p4)
    {
        return DrawBezier(pen, PointF(p1), PointF(p2), PointF(p3), PointF(p4));
    }
    Status DrawBezier(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4)
    {
        return DrawBezier(pen, PointF(x1, y1), PointF(x2, y2), PointF(x3, y3), PointF(x4, y4));
    }
    Status DrawBeziers(const Pen* pen, const PointF* pts, INT count);
    Status DrawBeziers(const Pen* pen, const Point* pts, INT count);
    Status DrawCurve(const Pen* pen, const PointF* pts, INT count, REAL tension = 0.5f);
    Status DrawCurve(const Pen* pen, const Point* pts, INT count, REAL tension = 0.5f);
    // One number after count is a tension, two are offset and segments: DrawCurve(pen, pts, 5, 2)
    // asks for tension 2, DrawCurve(pen, pts, 5, 1, 2) for two segments from point 1.
    Status DrawCurve(const Pen* pen, const PointF* pts, INT count, INT offset, INT segments, REAL tension = 0.5f);
    Status DrawClosedCurve(const Pen* pen, const PointF* pts, INT count, REAL tension = 0.5f);
    Status DrawClosedCurve(const Pen* pen, const Point* pts, INT count, REAL tension = 0.5f);
    Status DrawPath(const Pen* pen, const GraphicsPath* path);

    // Fills
    Status FillRectangle(const Brush* brush, const RectF& r);
    Status FillRectangle(const Brush* brush, const Rect& r) { return FillRectangle(brush, RectF(r)); }
    Status FillRectangle(const Brush* brush, REAL x, REAL y, REAL w, REAL h) { return FillRectangle(brush, RectF(x, y, w, h)); }
    Status FillRectangle(const Brush* brush, INT x, INT y, INT w, INT h) { return FillRectangle(brush, RectF(REAL(x), REAL(y), REAL(w), REAL(h))); }
    Status FillEllipse(const Brush* brush, const RectF& r);
    Status FillEllipse(const Brush* brush, const Rect& r) { return FillEllipse(brush, RectF(r)); }
    Status FillEllipse(const Brush* brush, REAL x, REAL y, REAL w, REAL h) { return FillEllipse(brush, RectF(x, y, w, h)); }
    Status FillEllipse(const Brush* brush, INT x, INT y, INT w, INT h) { return FillEllipse(brush, RectF(REAL(x), REAL(y), REAL(w), REAL(h))); }
    Status FillPie(const Brush* brush, const RectF& r, REAL start, REAL sweep);
    Status FillPie(const Brush* brush, const Rect& r, REAL start, REAL sweep) { return FillPie(brush, RectF(r), start, sweep); }
    // The default leaves holes where the outline crosses itself: a five-pointed star drawn in one
    // stroke has a hollow centre unless FillModeWinding is passed.
    Status FillPolygon(const Brush* brush, const PointF* pts, INT count, FillMode mode = FillModeAlternate);
    Status FillPolygon(const Brush* brush, const Point* pts, INT count, FillMode mode = FillModeAlternate);
    // Has no mode argument because the path carries its own, given when the path was constructed.
    Status FillPath(const Brush* brush, const GraphicsPath* path);

    // Text
    Status DrawString(const WCHAR* s, INT length, const Font* font, const RectF& layout, const StringFormat* format,
                      const Brush* brush);
    Status DrawString(const WCHAR* s, INT length, const Font* font, const PointF& origin, const Brush* brush);
    Status DrawString(const WCHAR* s, INT length, const Font* font, const PointF& origin, const StringFormat* format,
                      const Brush* brush);
    Status MeasureString(const WCHAR* s, INT length, const Font* font, const RectF& layout, const StringFormat* format,
                         RectF* bounding, INT* codepointsFitted = nullptr, INT* linesFilled = nullptr) const;
    Status MeasureString(const WCHAR* s, INT length, const Font* font, const PointF& origin, const StringFormat* format,
                         RectF* bounding) const;
    Status MeasureString(const WCHAR* s, INT length, const Font* font, const RectF& layout, RectF* bounding) const;

    // Images
    Status DrawImage(Image* image, INT x, INT y);
    Status DrawImage(Image* image, REAL x, REAL y);
    Status DrawImage(Image* image, const Point& p) { return DrawImage(image, p.X, p.Y); }
    Status DrawImage(Image* image, const PointF& p) { return DrawImage(image, p.X, p.Y); }
    Status DrawImage(Image* image, INT x, INT y, INT w, INT h) { return DrawImage(image, RectF(REAL(x), REAL(y), REAL(w), REAL(h))); }
    Status DrawImage(Image* image, REAL x, REAL y, REAL w, REAL h) { return DrawImage(image, RectF(x, y, w, h)); }
    Status DrawImage(Image* image, const Rect& r) { return DrawImage(image, RectF(r)); }
    Status DrawImage(Image* image, const RectF& r);
    // The first rectangle is the destination and the four numbers after it the source. Rect(0, 0,
    // 50, 50) with source 10, 10, 100, 100 in UnitPixel draws that 100 pixel square at half size.
    Status DrawImage(Image* image, const Rect& dest, INT sx, INT sy, INT sw, INT sh, Unit unit,
                     const ImageAttributes* attrs = nullptr, void* abort = nullptr, void* data = nullptr);
    Status DrawImage(Image* image, const RectF& dest, REAL sx, REAL sy, REAL sw, REAL sh, Unit unit,
                     const ImageAttributes* attrs = nullptr, void* abort = nullptr, void* data = nullptr);
    // Takes a destination point and no size, so the last four numbers are the source rectangle and
    // not a size to scale to.
    Status DrawImage(Image* image, REAL x, REAL y, REAL sx, REAL sy, REAL sw, REAL sh, Unit unit);

    // Our own: FillPath then DrawPath of one path, laid on the surface in one pass.
    Status FillDrawPath(const Brush* brush, const Pen* pen, const GraphicsPath* path);
    // Our own: the transform from world coordinates to device pixels.
    QTransform DeviceTransform() const;

private:
    // Each drawing call must go through this first and stop on false. The painter is shared with
    // plain GDI calls, which may have changed its transform, clip or hints since the last GDI+
    // call, so its state cannot be assumed.
    bool Begin();  // applies the state; false when there is nothing to draw on
    void StrokeQ(const Pen* pen, const QPainterPath& path);
    void FillQ(const Brush* brush, const QPainterPath& path);
    // Draws through a premultiplied scratch layer when the target is a plain ARGB32 image (see
    // GdiplusGraphics.cpp); deviceBounds must hold everything draw paints, in device pixels.
    void PaintLayered(const QRectF& deviceBounds, const std::function<void(QPainter&)>& draw);
    // For gradients that one Qt brush cannot express: the colours are computed pixel by pixel in
    // device space instead.
    void FillPathGradient(const PathGradientBrush& brush, const QPainterPath& path);
    // Drawing and measuring share one layout, chosen by draw, so a measured box matches the lines
    // that are drawn. It is const because MeasureString is; painting still works as constness does
    // not reach through the painter pointer.
    Status StringLayout(const QString& text, const Font* font, const RectF& layout, const StringFormat* format,
                        const Brush* brush, bool draw, RectF* bounding, INT* lines) const;
    REAL PageToPixels() const;

    // What Save keeps and Restore puts back. A new setting that should follow them has to be added
    // here as well as in both methods.
    struct Saved {
        QTransform world;
        std::optional<QPainterPath> clip;
        CompositingMode compositing;
        SmoothingMode smoothing;
        PixelOffsetMode pixelOffset;
        TextRenderingHint textHint;
        InterpolationMode interpolation;
        Unit pageUnit;
        REAL pageScale;
    };

    CDC* m_dc = nullptr;
    // The painter in use, whichever kind of target it belongs to. The raw pointer does not own it;
    // when the painter is the Graphics' own, m_own holds it and frees it.
    QPainter* m_painter = nullptr;
    std::unique_ptr<QPainter> m_own;
    REAL m_dpiX = 96, m_dpiY = 96;
    QTransform m_base;   // the device context's mapping
    QTransform m_world;
    // No value means no clip, so everything may be drawn. That differs from a value holding an
    // empty path, which lets nothing through, so test has_value before looking at the path.
    std::optional<QPainterPath> m_clip;  // device pixels
    CompositingMode m_compositing = CompositingModeSourceOver;
    CompositingQuality m_compositingQuality = CompositingQualityDefault;
    SmoothingMode m_smoothing = SmoothingModeNone;
    PixelOffsetMode m_pixelOffset = PixelOffsetModeNone;
    TextRenderingHint m_textHint = TextRenderingHintSystemDefault;
    InterpolationMode m_interpolation = InterpolationModeBilinear;
    Unit m_pageUnit = UnitDisplay;
    REAL m_pageScale = 1.0f;
    QPoint m_renderingOrigin;
    std::map<GraphicsState, Saved> m_states;
    GraphicsState m_nextState = 1;
    mutable Status m_status = Ok;
};

// Our own: a UTF-16 copy of a QString (for callers that build GDI+ strings from Qt text).
std::u16string ToWide(const QString& s);

}  // namespace Gdiplus
