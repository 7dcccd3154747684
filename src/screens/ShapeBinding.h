#pragma once
// How the refresh pass treats a shape class. The pass's rules name classes (tables, charts,
// lists, shapes with a second value, labels, text controls); each of those classes is described
// here by a kind and the few operations the pass calls on it, so that classes that join the
// player later only add a resolver, and the pass itself stays as it is.
#include "platform/base/CString.h"
#include "platform/base/Types.h"

class CQZDrawShape;

struct CBindingKind {
    enum Kind {
        Generic,        // numeric delivery of the first value
        Table,          // UpdateVar, then the first value
        RealTimeChart,  // RefreshFromTags when it has a series definition; nothing else
        PushChart,      // RefreshFromTags and appended, then the generic rules
        SeriesChart,    // XY plot and bar/line/pie chart: RefreshFromTags, then the generic rules
        PlotChart,      // UpdatePlotData when it has a series definition
        AlarmList,      // UpdateAlarmRows
        EventList,      // AppendNewEvents
        SecondValue,    // first and second value through the class's own operations
        Label,          // text or number, second value written first
        TextControl,    // text through the class's text operations (date-time, edit boxes)
    };
    Kind kind = Generic;
    // Table: UpdateVar (TRUE when the table changed); charts and lists: their refresh.
    BOOL (*pfnRefresh)(CQZDrawShape*) = nullptr;
    // Second value: read (SecondValue kind) and write (SecondValue and Label kinds).
    double (*pfnGetSecond)(CQZDrawShape*) = nullptr;
    void (*pfnSetSecond)(CQZDrawShape*, double) = nullptr;
    // Whether the shape is appended after its first / second value was written.
    bool bAppendFirst = true;
    bool bAppendSecond = true;
    // Text of labels and text controls.
    CString (*pfnGetText)(CQZDrawShape*) = nullptr;
    void (*pfnSetText)(CQZDrawShape*, const CString&) = nullptr;
    // Electrical symbol of the fourth kind: always handed to the canvas's blink hook first.
    bool bAlwaysBlinkHook = false;
    // Electrical symbols: the view's blink handling calls these where set.
    // The blink expression's value becomes the symbol's state, before the blink decision.
    void (*pfnBlinkState)(CQZDrawShape*, double) = nullptr;
    // A symbol flashing after a change of value joins the blink list without any evaluation.
    bool (*pfnBlinksAnyway)(CQZDrawShape*) = nullptr;
    // The symbol colour of a blink phase, for a blinking symbol (on: by its value; off: black).
    void (*pfnBlinkPhase)(CQZDrawShape*, bool bOn) = nullptr;
    // After every off phase, for each symbol of the list: one flash less.
    void (*pfnBlinkOffDone)(CQZDrawShape*) = nullptr;
    // The view drops the symbol from its blink list.
    void (*pfnBlinkDropped)(CQZDrawShape*) = nullptr;
};

// A resolver answers the kind of a shape it knows, or null.
using CBindingKindResolver = const CBindingKind* (*)(CQZDrawShape*);
// Resolvers added later are asked first; the library's own classes are known built in.
void AddBindingKindResolver(CBindingKindResolver pfn);
void RemoveBindingKindResolver(CBindingKindResolver pfn);
// Never null: Generic for a class nobody knows.
const CBindingKind& GetBindingKind(CQZDrawShape* pShape);
// Real-time chart, plot chart, alarm table and event list: never blinked, hidden, disabled or
// turned by the pass.
bool IsChartOrListKind(const CBindingKind& k);
