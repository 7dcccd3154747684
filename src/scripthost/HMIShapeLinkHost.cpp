#include "scripthost/HMIShapeLinkHost.h"

#include "korvane/QZLinkShape.h"
#include "korvane/QZPortShape.h"
#include "platform/automation/ProgIdRegistry.h"
#include "scripthost/HostEntries.h"

REGISTER_SHAPE_HOST(CHMIShapeLinkHost, "Probex.HMIShapeLinkHost", "{AB2758FF-F798-4263-8515-4218E1624DF1}",
                    "{38FA7A60-C103-4CBA-8A76-6DF83D063FB9}")

using hostentries::WithHandle;

const CHMIShapeHostBase::Map& CHMIShapeLinkHost::LinkEntries()
{
    using H = CHMIShapeHostBase;
    using L = CQZLinkShape;
    using P = CQZPortShape;
    static const Map map = [] {
        hostentries::Table<H> t;
        const auto link = &H::AsLinkShape;
        t.Method("GetFromPort", VT_I4, {}, link, +[](L& l) { return H::ShapeHandle(l.GetFromPort()); })
            .Method("GetToPort", VT_I4, {}, link, +[](L& l) { return H::ShapeHandle(l.GetToPort()); })
            .Method("GetThirdPort", VT_I4, {}, link, +[](L& l) { return H::ShapeHandle(l.GetThirdPort()); })
            .Method("ToPort", VT_I4, {}, link, +[](L& l) { return H::ShapeHandle(l.ToPort()); })
            .Method("FromPort", VT_I4, {}, link, +[](L& l) { return H::ShapeHandle(l.FromPort()); })
            .Method("GetLayOnLink", VT_I4, {}, link, +[](L& l) { return H::ShapeHandle(l.GetLayOnLink()); })
            .Method("SetLayOnLink", VT_EMPTY, {VT_I4}, WithHandle<H>(link, VT_EMPTY, +[](L& l, L& on) { l.SetLayOnLink(&on); }))
            .Method("FromNode", VT_I4, {}, link, +[](L& l) { return H::ShapeHandle(l.FromNode()); })
            .Method("ToNode", VT_I4, {}, link, +[](L& l) { return H::ShapeHandle(l.ToNode()); })
            .Method("ThirdNode", VT_I4, {}, link, +[](L& l) { return H::ShapeHandle(l.ThirdNode()); })
            .Method("GetStartShape", VT_I4, {}, link, +[](L& l) { return H::ShapeHandle(l.GetStartShape()); })
            .Method("GetEndShape", VT_I4, {}, link, +[](L& l) { return H::ShapeHandle(l.GetEndShape()); })
            .Method("GetLinkShape", VT_I4, {VT_I4},
                    WithHandle<H>(link, VT_I4, +[](L& l, P& p) { return H::ShapeHandle(l.GetLinkShape(&p)); }))
            .Method("GetLinkToShape", VT_I4, {VT_I4},
                    WithHandle<H>(link, VT_I4, +[](L& l, P& p) { return H::ShapeHandle(l.GetLinkToShape(&p)); }))
            .Method("GetLinkFromShape", VT_I4, {VT_I4},
                    WithHandle<H>(link, VT_I4, +[](L& l, P& p) { return H::ShapeHandle(l.GetLinkFromShape(&p)); }))
            .Method("IsFromPort", VT_BOOL, {VT_I4}, WithHandle<H>(link, VT_BOOL, +[](L& l, P& p) { return l.IsFromPort(&p); }))
            .Method("IsToPort", VT_BOOL, {VT_I4}, WithHandle<H>(link, VT_BOOL, +[](L& l, P& p) { return l.IsToPort(&p); }))
            .Method("ReverseLink", VT_EMPTY, {}, link, +[](L& l) { l.ReverseLink(); })
            // The entry has no result: a link that could not be laid out again stays as it was
            .Method("RelayoutPoints", VT_EMPTY, {}, link, +[](L& l) { l.RelayoutPoints(); })
            .Method("SetFromPort", VT_EMPTY, {VT_I4}, WithHandle<H>(link, VT_EMPTY, +[](L& l, P& p) { l.SetFromPort(&p); }))
            .Method("SetToPort", VT_EMPTY, {VT_I4}, WithHandle<H>(link, VT_EMPTY, +[](L& l, P& p) { l.SetToPort(&p); }))
            .Method("GetTotalDistance", VT_I4, {}, link, +[](L& l) { return l.GetTotalDistance(); })
            .Method("ShowLabelBack", VT_EMPTY, {VT_BOOL}, link, +[](L& l, BOOL b) { l.ShowLabelBack(b); })
            .Method("BreakFromPort", VT_EMPTY, {VT_I4}, WithHandle<H>(link, VT_EMPTY, +[](L& l, P& p) { l.BreakFromPort(&p); }))
            .Method("IsOldLayoutStyle", VT_BOOL, {}, link, +[](L& l) { return l.IsOldLayoutStyle(); })
            .Method("EnableOldLayoutStyle", VT_EMPTY, {VT_BOOL}, link, +[](L& l, BOOL b) { l.EnableOldLayoutStyle(b); })
            .Method("GetStartPortName", VT_BSTR, {}, link, +[](L& l) { return l.GetStartPortName(); })
            .Method("GetEndPortName", VT_BSTR, {}, link, +[](L& l) { return l.GetEndPortName(); })
            .Method("SetStartPortName", VT_EMPTY, {VT_BSTR}, link, +[](L& l, CString s) { l.SetStartPortName(s); })
            .Method("SetEndPortName", VT_EMPTY, {VT_BSTR}, link, +[](L& l, CString s) { l.SetEndPortName(s); })
            .Method("IsStartLinkLocked", VT_BOOL, {}, link, +[](L& l) { return l.IsStartLinkLocked(); })
            .Method("LockStartLink", VT_EMPTY, {VT_BOOL}, link, +[](L& l, BOOL b) { l.LockStartLink(b); })
            .Method("IsEndLinkLocked", VT_BOOL, {}, link, +[](L& l) { return l.IsEndLinkLocked(); })
            .Method("LockEndLink", VT_EMPTY, {VT_BOOL}, link, +[](L& l, BOOL b) { l.LockEndLink(b); })
            .Method("IsAllowPointEdit", VT_BOOL, {}, link, +[](L& l) { return l.IsAllowPointEdit(); })
            .Method("EnablePointEdit", VT_EMPTY, {VT_BOOL}, link, +[](L& l, BOOL b) { l.EnablePointEdit(b); })
            .Method("IsShowLabelBorder", VT_BOOL, {}, link, +[](L& l) { return l.IsShowLabelBorder(); })
            .Method("ShowLabelBorder", VT_EMPTY, {VT_BOOL}, link, +[](L& l, BOOL b) { l.ShowLabelBorder(b); });
        return t.Take();
    }();
    return map;
}

const CHMIShapeHostBase::Levels& CHMIShapeLinkHost::StaticChain()
{
    static const Map own = Map().Append(CommonEntries()).Append(LinkEntries());
    static const Levels levels = BoundChain(own);
    return levels;
}
