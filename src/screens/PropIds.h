#pragma once
// Custom property ids under which the designer keeps a shape's or a page's run-time settings.
// The run time only reads them through the typed getters with a preset (the preset stands when
// the shape or page has no such property); the comment gives the preset the readers use and, in
// brackets, the declared initial value where the declaring class gives another one. The refresh
// pass writes PID_SHAPE_DISABLED back.
//
// Expressions are evaluated over the variables by the application; an assignment list is
// "target,expression" statements joined by "#"; a script runs on the view's engine of the event
// id named beside it.

namespace screen_props {

// ---- shape properties
constexpr int PID_PLAIN_SHAPE = 1005;          // bool; set TRUE on the factory's plain rect/ellipse
constexpr int PID_MIN_VALUE = 1105;            // double; minimum of the value range
constexpr int PID_MAX_VALUE = 1106;            // double; maximum of the value range
constexpr int PID_VISIBLE_CONTROL = 1534;      // bool, FALSE; visibility control enabled
constexpr int PID_HIDE_CONDITION = 1535;       // text, ""; hidden while it evaluates exactly to 1
constexpr int PID_SCALE_DIRECTION = 1537;      // int, 0; 0 vertical, 1 horizontal, 2 both
constexpr int PID_SCALE_ANCHOR = 1538;         // int, 0; 0 top/left, 1 bottom/right, 2 centred
constexpr int PID_ROTATE_LOCKED = 1539;        // bool, TRUE; rotation by value only while FALSE
constexpr int PID_BLINK_ENABLED = 1540;        // bool, FALSE
constexpr int PID_BLINK_CONDITION = 1541;      // text, ""; blinks while it evaluates exactly to 1
constexpr int PID_BLINK_COLOR = 1542;          // colour, RGB(255, 0, 0)
constexpr int PID_VALUE_BOUND = 1543;          // bool, FALSE; the shape is bound to a value
constexpr int PID_FIRST_VALUE_EXPR = 1544;     // text, ""; "ID3" means no variable
constexpr int PID_DISABLE_CONTROL = 1545;      // bool, FALSE
constexpr int PID_DISABLE_CONDITION = 1546;    // text, ""; disabled while it evaluates exactly to 1
constexpr int PID_BLINK_SPEED = 1548;          // int, 1; 0 slow, 2 quick, any other normal
constexpr int PID_SHAPE_DISABLED = 1733;       // bool, FALSE; written by the refresh pass
constexpr int PID_MOTION_TARGET_KEY = 1933;    // text, ""; motion path: key of the moved shape
constexpr int PID_SERIES_DEFINITION = 2128;    // text, ""; chart series
constexpr int PID_ROTATE_BY_VALUE = 2180;      // bool, FALSE
constexpr int PID_ROTATE_EXPR = 2181;          // text, ""
constexpr int PID_ROTATE_SPAN = 2183;          // int, 0 (3600)
constexpr int PID_ROTATE_ANCHOR = 2184;        // int, 0 (8); 0 top-left ... 7 left centre, else centre
constexpr int PID_CLICK_ASSIGN = 2185;         // text, ""
constexpr int PID_SECOND_VALUE_EXPR = 2191;    // text, ""
constexpr int PID_MOVE_ASSIGN = 2192;          // text, ""
constexpr int PID_MOVE_SCRIPT = 2193;          // text, ""; event 1006
constexpr int PID_DOWN_ASSIGN = 2194;          // text, ""
constexpr int PID_DOWN_SCRIPT = 2195;          // text, ""; event 1008
constexpr int PID_DBLCLICK_ASSIGN = 2196;      // text, ""
constexpr int PID_DBLCLICK_SCRIPT = 2197;      // text, ""; event 1004
constexpr int PID_BUTTON_ASSIGN = 2198;        // text, ""; also after every write from a shape
constexpr int PID_BUTTON_SCRIPT = 2199;        // text, ""; event 1007; also after every write
constexpr int PID_RBUTTON_ASSIGN = 2200;       // text, ""
constexpr int PID_RBUTTON_SCRIPT = 2201;       // text, ""; event 1005
constexpr int PID_CLICK_SCRIPT = 2300;         // text, ""; event 1009, before the click action
constexpr int PID_ACCESS_AREAS = 2301;         // text, ""; area numbers separated by ","
constexpr int PID_POPUP_MENU = 2302;           // text, ""; "label$kind#arg" items joined by "@"
constexpr int PID_ROTATE_REF_KEY = 2303;       // text, ""; key of the rotation centre's shape
constexpr int PID_NEEDS_SIGNATURE = 2304;      // bool, FALSE
constexpr int PID_BUTTON_ELLIPTIC = 2380;      // bool, FALSE

// ---- page properties (read from the screen model)
constexpr int PID_PAGE_OPEN_TEXT1 = 2120;      // text, ""; read on open, no effect
constexpr int PID_PAGE_CLOSE_TEXT = 2121;      // text, ""; read on close, no effect
constexpr int PID_PAGE_OPEN_TEXT2 = 2122;      // text, ""; read on open, no effect
constexpr int PID_PAGE_TIMER1_PERIOD = 2123;   // int, 1000 ms (view timer 1123)
constexpr int PID_PAGE_OPEN_SCRIPT = 2124;     // text, ""; event 1001 (1016 in a popup)
constexpr int PID_PAGE_CLOSE_SCRIPT = 2125;    // text, ""; event 1002
constexpr int PID_PAGE_TIMER1_SCRIPT = 2126;   // text, ""; event 1011
constexpr int PID_PAGE_OPEN_TEXT3 = 2130;      // text, ""; read on open, no effect
constexpr int PID_PAGE_TIMER2_SCRIPT = 2131;   // text, ""; event 1012
constexpr int PID_PAGE_TIMER2_PERIOD = 2132;   // int, 1000 ms (view timer 1124)
constexpr int PID_PAGE_CENTRED = 2144;         // bool, TRUE
constexpr int PID_PAGE_LEFT = 2145;            // int, 0
constexpr int PID_PAGE_TOP = 2146;             // int, 0
constexpr int PID_PAGE_GIVES_WAY = 2147;       // bool, TRUE; closed when another screen opens
constexpr int PID_PAGE_WIDTH_EXPR = 2148;      // text, ""
constexpr int PID_PAGE_HEIGHT_EXPR = 2149;     // text, ""
constexpr int PID_PAGE_COUNTER1_LIMIT = 2150;  // int, 50; mirrored into variable id 30020
constexpr int PID_PAGE_COUNTER2_LIMIT = 2151;  // int, 50; mirrored into variable id 30021
constexpr int PID_PAGE_CLOSE_ON_FOCUS = 2152;  // bool, FALSE
constexpr int PID_PAGE_KEEP_OTHERS = 2153;     // int; 1: opening this screen leaves others open
constexpr int PID_PAGE_SCROLLBARS = 2154;      // bool, FALSE
constexpr int PID_PAGE_ZOOM_POPUP = 2155;      // bool, FALSE
constexpr int PID_PAGE_OPEN_ASSIGN = 2186;     // text, ""
constexpr int PID_PAGE_TIMER1_ASSIGN = 2187;   // text, ""; non-empty starts timer 1123
constexpr int PID_PAGE_TIMER2_ASSIGN = 2188;   // text, ""; non-empty starts timer 1124
constexpr int PID_PAGE_CLOSE_ASSIGN = 2189;    // text, ""

// The properties whose non-empty text makes a shape "hot" for the hover highlight.
constexpr int kHotTextProps[] = {PID_CLICK_ASSIGN, PID_MOVE_ASSIGN,     PID_MOVE_SCRIPT,    PID_DOWN_ASSIGN,
                                 PID_DOWN_SCRIPT,  PID_DBLCLICK_ASSIGN, PID_DBLCLICK_SCRIPT, PID_BUTTON_ASSIGN,
                                 PID_BUTTON_SCRIPT, PID_RBUTTON_ASSIGN, PID_RBUTTON_SCRIPT, PID_CLICK_SCRIPT};

// The text of the first value that stands for "no variable".
constexpr const char* kNoVariable = "ID3";

} // namespace screen_props
