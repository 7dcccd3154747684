#pragma once
// The library's part of a screen file, in the archive's conventions (little-endian; int, UINT,
// COLORREF 4 bytes; double 8; CString as the archive's length-prefixed 8-bit string; counts by
// WriteCount: WORD, or WORD 0xFFFF then DWORD; objects by WriteObject with class records and
// back references).
//
// Model record (CQZDataModel::SerializeS2 / SerializeSimple)
//   int      library format version; written as QZ_LIBRARY_FORMAT_VERSION (48). A reader
//            accepts 1 ... QZ_LIBRARY_FORMAT_VERSION and refuses anything else.
//   int      page left, top, right, bottom (the page rectangle)
//   int      canvas width, canvas height
//   COLORREF page colour, model back colour, pattern colour
//   int      brush type of the page, grid x, grid y, show-grid flag
//   props    the page's custom properties (see "Property bag")
//   count    number of top-level shapes n (at most what is left / 2)
//   n x obj  each top-level shape, WriteObject, in z-order (first drawn first)
//   obj      the page background shape (WriteObject; the null tag 0x0000 when there is none)
//
// Shape record (CQZDrawShape::Serialize; every shape class appends its own fields after it)
//   int      record version: the library format version of the writer. Readers keep it on the
//            shape (GetFileVersion) so that classes read fields added later only from the
//            version that introduced them.
//   UINT     shape type id
//   CString  first key (name), caption, second key, third key (variable names, ";" separated)
//   int      position left, top, right, bottom (unrotated rectangle)
//   int      rotation in tenths of a degree (0 ... 3599)
//   int      flags: bit 0 visible, 1 flat, 2 shadow, 3 rotate protected, 4 resize protected,
//            5 locked, 6 null pen, 7 label shown, 8 italic font, 9 underlined font, 10 label
//            shown from the start, 11 label not shown from the start (records without bits 10
//            and 11 keep the class's own setting)
//   COLORREF line, fill (background), pattern, font colour
//   int      line width, pen style, brush (fill) type, transparency (0 ... 255)
//   CString  font face;  int font size (points), font weight
//   int      event (action) type;  CString event text
//   int      state type;  CString state text
//   double   current value
//   CString  current text value
//   props    the shape's custom properties (ids below 0 are the library's own: -101 the
//            value-change script; -102 to -105 a composite's hit and label switches: hit
//            child, label select, hit label locked, hit label visible; -106 to -112 a link's
//            label back and border, start and end locks, point editing, start and end port
//            names; -113 a shape with ports collapsed)
//   count    number of points m, then m x (int x, int y): the shape's own points (lines and
//            paths; 0 for the others)
//
// Property bag
//   count    number of properties k, in ascending id order
//   k x      int id, then the QZ_VALUE in its archive form (type code, member)
//
// Shape classes of the library; each record is its base class's record followed by:
//   CQZDrawPortsShape : shape            count of ports p, p x obj (CQZPortShape or derived)
//   CQZPortShape : shape                 double fraction x, y of the owner's size, int port
//                                        type, connect type, width, height, index
//   CQZRectShape : ports shape           int corner ellipse width, height (0, 0: square)
//   CQZEllipseShape2 : rectangle         nothing
//   CQZPSimpleLabelShape : rectangle     int horizontal alignment, vertical alignment,
//                                        multi-line flag
//   CQZHyLinkShape : label               CString state type text (the state-menu entry last
//                                        picked); the hot state is not stored
//   CQZImageShape : rectangle            CString picture name (resolved in the media folder),
//                                        int transparent flag, COLORREF key colour,
//                                        int stretch mode
//   CQZCompositeShape : ports shape      count of children c, c x obj (any shape)
//   CQZBackShape : composite             int image mode, CString image name
//   CQZLineShape : shape                 int start arrow type, end arrow type
//   CQZPathShape : shape                 int closed flag, count (= points) + BYTE point flags
//   CQZLinkShape : shape                 obj from port, obj to port (null tag, a new port, or a
//                                        back reference to a port written before), int link
//                                        style, start arrow, end arrow
//   CQZWndControlShape : shape           UINT control id
//
// Library classes that carry a version of their own write it first (an int, 1 today); a reader
// takes 1 up to the version it knows and refuses any other, so a class that gains fields reads
// them only from records that carry them.
//   CQZPChartShape : composite           int version 1, int chart style, numeric table
//                                        (its record: QZPChartData.cpp)
//   CQZDateTimeShape : rectangle         int version 1, double date and time (days since
//                                        1899-12-30, the time as the fraction)
//   CQZTabShape : rectangle              int version 1, count t, t x CString tab text,
//                                        int active page (-1 without tabs)
//   CQZPOstrelBaseShape : rectangle      int version 1, CString edit text, current text,
//                                        choice list, int left, top, right, bottom border,
//                                        allow-print-border flags
//   QZXNewTableShape : rectangle         int version 2, int rows r, columns c (r x c at most
//                                        2^20), r x c x (CString text, CString choice text,
//                                        [2] CString image, CString font face, COLORREF back,
//                                        pattern, font, int fill type, font size, horizontal
//                                        and vertical alignment, bold, italic, editing, span
//                                        rows, span columns), row by row; version 1 has the
//                                        two texts only
//   CQZPNewGridShape : rectangle         int version 1
//   CQZDimLineShape : line               int version 1, double label point x, y (the shape's
//                                        own frame), double offset 1, offset 2, int offsets-set
//                                        flag; the measured points are the shape's points
//   CQZPHorzDimLineShape, CQZPVertDimLineShape : dimension line   nothing more
//   CQZPAdvAnchorShape : ports shape     int version 1, double third point x, y (the shape's
//                                        own frame), int fixed-caption flag; start and end are
//                                        the shape's points 0 and 1
//
// Gauge parts that an application's shape stores with itself (QZPMeter.h); each record opens
// with its own version (1 today) and carries no class tag:
//   CQZPMeterScale                       int version 1, double minimum, maximum, tick unit
//                                        (above 0), int major tick frequency (1 or more),
//                                        scale style, 5 x double setting, COLORREF face, line
//                                        and tick, label colour; every double finite
//   CQZPMeterEllipticalScale : scale     double start angle, sweep angle
//   CQZPIndicator (bar, dial, knob)      int version 1, double value (may be NaN), quantize
//                                        unit (0 or more), width, COLORREF colour, count of
//                                        bands b (at most 256), b x (double lower, double
//                                        upper, COLORREF colour)
//
// A single-shape file (a shape's SaveDocument) holds that shape's record alone, without class
// record: it loads only into an object of the class that wrote it.
//
// Records of an older version: the layout above is the same for every version from 1 to 48;
// only the version number differs, and shape classes branch on it for their own fields. A test
// builds an older record by serializing a shape and writing the older number over the first
// int of its record.
//
// A load reads the whole record into new objects first and installs them in the model only
// when everything was read; a damaged or short stream raises CArchiveException with the offset
// and what was expected, and the model keeps what it held before.

constexpr int QZ_LIBRARY_FORMAT_VERSION = 48;

// Type ids of the library's own shape kinds. The model's factory makes the plain ones
// (CQZDataModel::DoCreateShapeByType); the kinds from 912 on come by class name only.
enum : unsigned {
    QZ_TYPE_RECT = 900,
    QZ_TYPE_ELLIPSE = 901,
    QZ_TYPE_LINE = 902,
    QZ_TYPE_PATH = 903,
    QZ_TYPE_LABEL = 904,
    QZ_TYPE_IMAGE = 905,
    QZ_TYPE_COMPOSITE = 906,
    QZ_TYPE_LINK = 907,
    QZ_TYPE_WNDCONTROL = 908,
    QZ_TYPE_PORTS = 909,
    QZ_TYPE_PORT = 910,
    QZ_TYPE_BACK = 911,
    QZ_TYPE_CHART = 912,
    QZ_TYPE_DATETIME = 913,
    QZ_TYPE_TAB = 914,
    QZ_TYPE_FORM_FIELD = 915,
    QZ_TYPE_TABLE = 916,
    QZ_TYPE_GRID = 917,
    QZ_TYPE_DIMLINE = 918,
    QZ_TYPE_HORZ_DIMLINE = 919,
    QZ_TYPE_VERT_DIMLINE = 920,
    QZ_TYPE_ADV_ANCHOR = 921,
    QZ_TYPE_RADIUS_DIMLINE = 939,
};
