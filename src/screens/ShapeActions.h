#pragma once
// The numbered actions of a shape click, of an item of a shape's right-button menu and of a
// project hot key (CQuillmarkView::PerformAction). The number is stored with the shape (its
// event type, with its text beside it), in the menu definition (number + 1) and with the
// project's keys (number + 1), so the values never change. The text each action reads:
enum QMShapeAction : int {
    QM_ACTION_NONE = 0,
    QM_ACTION_MAIL = 1,               // mail address: "mailto:" through the shell
    QM_ACTION_OPEN_URL = 2,           // address
    QM_ACTION_OPEN_FILE = 3,          // file path, opened if it exists
    QM_ACTION_OPEN_FILE_TOO = 4,      // as 3
    QM_ACTION_OPEN_SCREENS = 5,       // screen files "a.yjg&b.yjg"
    QM_ACTION_ALARM_REPORT = 6,       // -
    QM_ACTION_EXIT = 7,               // -, after asking
    QM_ACTION_POPUP_SCREEN = 8,       // screen file
    QM_ACTION_RUN_SCRIPT = 9,         // script text
    QM_ACTION_SET_VARIABLE = 10,      // variable name
    QM_ACTION_RESET_VARIABLE = 11,    // variable name
    QM_ACTION_HIDE_SHAPE = 12,        // shape name
    QM_ACTION_SHOW_SHAPE = 13,        // shape name
    QM_ACTION_ENTER_NUMBER = 14,      // variable name: the calculator
    QM_ACTION_ENTER_TEXT = 15,        // variable name: the on-screen keyboard
    QM_ACTION_WARNING_BAR = 16,       // - (does nothing)
    QM_ACTION_CLOSE_WINDOW = 17,      // -
    QM_ACTION_CLOSE_SCREENS = 18,     // screen files "a.yjg&b.yjg"
    QM_ACTION_CHOOSE_FROM_LIST = 19,  // "name@line1\r\nline2"
    QM_ACTION_WRITE_TO_DEVICE = 20,   // "name@expression"
    QM_ACTION_CHOOSE_FILE = 21,       // variable name: the file dialog
    QM_ACTION_HISTORY_REPORT = 22,    // -
    QM_ACTION_LAST = QM_ACTION_HISTORY_REPORT
};
