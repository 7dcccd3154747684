// The demo's screens: one table row each, a file per screen (tools/demo-builder/*Screen.cpp),
// and the few helpers they share to place, bind and label shapes.
//
// A screen opened at start shows beside the others; any other screen opens as a popup from
// the row of links at the foot of the Overview, one link per row of the table, in its order.
// To add a screen: write its builder in its own file, declare it below and add its row to
// DemoScreens() in DemoScreens.cpp.
#pragma once

#include "korvane/QZLabelShape.h"
#include "screens/ExtDataModel.h"
#include "screens/Frames.h"
#include "screens/PropIds.h"

#include <filesystem>
#include <vector>

namespace demo {

struct DemoScreen {
    const char* file;      // below YjgFiles/
    const char* caption;   // of its link on the Overview (screens not opened at start)
    void (*build)(CExtDataModel&);
    bool openAtStart;
};

const std::vector<DemoScreen>& DemoScreens();

void BuildMainScreen(CExtDataModel& m);
void BuildMotionScreen(CExtDataModel& m);
void BuildAlarmScreen(CExtDataModel& m);
void BuildRecordsScreen(CExtDataModel& m);
void BuildGaugesScreen(CExtDataModel& m);
void BuildDiagramScreen(CExtDataModel& m);
void BuildTrendScreen(CExtDataModel& m);
void BuildSymbolsScreen(CExtDataModel& m);
void BuildChartsScreen(CExtDataModel& m);
void BuildLevelsScreen(CExtDataModel& m);
void BuildHistoryScreen(CExtDataModel& m);
void BuildTimeChartScreen(CExtDataModel& m);
void BuildControlsScreen(CExtDataModel& m);
// The pictures of the Controls screen (background, button strip, tank).
void WriteControlsPictures(const std::filesystem::path& media);
void BuildSwitchesScreen(CExtDataModel& m);
void BuildWidgetsScreen(CExtDataModel& m);
// The diagram library's own value, flow and text shapes, tables and charts.
void BuildLibraryValuesScreen(CExtDataModel& m);
void BuildLibraryFlowsScreen(CExtDataModel& m);
void BuildLibraryTextsScreen(CExtDataModel& m);
// The pictures the Symbols screen's image boxes show, written into the demo's media folder.
void WriteSymbolsPictures(const std::filesystem::path& media);
void BuildMediaScreen(CExtDataModel& m);
// The slides and the GIF of the Media screen, written into the demo's media folder.
void WriteMediaFiles(const std::filesystem::path& media);

// A shape of class T at rc, keyed and coloured, inserted into the screen
template <class T>
T* Shape(CExtDataModel& m, const char* key, QZPRect rc, COLORREF fill, COLORREF line = RGB(40, 40, 40))
{
    auto* s = new T;
    s->Create(rc, key);
    s->SetKeyId1(key);
    s->SetBkColor(fill);
    s->SetLineColor(line);
    m.InsertShape(s);
    return s;
}

CQZPSimpleLabelShape* Label(CExtDataModel& m, const char* key, QZPRect rc, const char* text, int size = 10,
                            int weight = 400);

// Shows the value of expr (the first value expression of the shape)
void Bind(CQZDrawShape* s, const char* expr);

// The screen's caption, size and place on the desktop
void PlaceAt(CExtDataModel& m, const char* caption, int left, int top, int w, int h);

}  // namespace demo
