#pragma once
// A shown top-level host window for the edits under test, which records the notifications
// its controls send.
#include "platform/win/CWnd.h"
#include "platform/win/MessageBox.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <vector>

class NotifyHost : public CWnd {
public:
    NotifyHost()
    {
        CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 420, 120), nullptr, 0);
        ActivateNow(GetWidget());
    }
    ~NotifyHost() override { DestroyWindow(); }

    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        codes.push_back(HIWORD(wParam));
        return TRUE;
    }
    int Count(UINT code) const
    {
        int n = 0;
        for (UINT c : codes)
            n += c == code;
        return n;
    }

    std::vector<UINT> codes;
};

// Counts the warning beeps while it lives
class BeepCounter {
public:
    BeepCounter() { SetMessageBeepRecorder([this](UINT) { ++beeps; }); }
    ~BeepCounter() { SetMessageBeepRecorder({}); }
    int beeps = 0;
};

inline QLineEdit* LineOf(CWnd& w) { return qobject_cast<QLineEdit*>(w.GetWidget()); }
