#pragma once
// The view fixture of the view suite, with a recording shell sink, a message-box recorder and
// helpers that put real mouse and key events on the view's widget.
#include "../view/ViewTestSupport.h"

#include "platform/sys/Shell.h"
#include "platform/win/CMenu.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ModalLoop.h"

#include <QTest>
#include <QWidget>

#include <string>
#include <vector>

namespace mouse_test {

using namespace view_test;

// One menu shown through TrackPopupMenu, as the chooser saw it
struct ShownMenu {
    std::vector<UINT> ids;           // items in order (0 separator, -1 sub-popup)
    std::vector<std::string> texts;  // their texts
    std::vector<UINT> flags;         // MF_ bits after the owner's update handlers ran
    UINT Flags(UINT id) const
    {
        for (size_t i = 0; i < ids.size(); ++i)
            if (ids[i] == id)
                return flags[i];
        return UINT(-1);
    }
};

class MouseFixture : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        SetShellSink(&sink);
        SetMessageBoxRecorder([this](const CString& text, const CString&, UINT) {
            questions.push_back(text.GetString());
            return nAnswer;
        });
        SetPopupMenuChooser([this](CMenu& menu) {
            ShownMenu shown;
            for (const auto& item : menu.Items()) {
                shown.ids.push_back(item.popup ? UINT(-1) : item.id);
                shown.texts.push_back(item.text.GetString());
                shown.flags.push_back(item.flags);
            }
            menus.push_back(shown);
            UINT pick = 0;
            if (!picks.empty()) {
                pick = picks.front();
                picks.erase(picks.begin());
            }
            return pick;
        });
    }
    void TearDown() override
    {
        SetPopupMenuChooser(nullptr);
        SetMessageBoxRecorder(nullptr);
        SetShellSink(nullptr);
        win::ClearModalCallbacks();
        ViewFixture::TearDown();
    }

    // A page with the shapes a test put into the model, opened and shown
    CQuillmarkView* OpenPage(CExtDataModel& m, const char* name = "main.yjg")
    {
        if (m.GetPagePosition().IsRectEmpty())
            m.SetPagePosition(QZPRect(0, 0, 400, 300));
        CQuillmarkView* v = Open(Save(m, name));
        if (v && v->GetWidget()) {
            v->GetWidget()->window()->show();
            QTest_Wait(1);
        }
        return v;
    }
    static QWidget* W(CQuillmarkView* v) { return v->GetWidget(); }
    static CQZDrawShape* Find(CQuillmarkView* v, const char* key) { return v->GetModel()->FindCompWithName(key); }

    RecordingShellSink sink;
    std::vector<std::string> questions;
    int nAnswer = IDNO;
    std::vector<ShownMenu> menus;
    std::vector<UINT> picks;  // the ids the chooser takes, one per menu shown
};

} // namespace mouse_test
