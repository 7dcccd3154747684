/*
 * Registers a form-shape host whose own table starts with the text entries of CHMIShapeOstrelHost
 * and goes on with border and print-border switches. Each switch is a small function run on the
 * shape that AsOstrelShape finds, so the host keeps no border state itself.
 */
#include "scripthost/HMINewOstrelShapeHost.h"

#include "korvane/QZPOstrelBaseShape.h"
#include "platform/automation/ProgIdRegistry.h"
#include "scripthost/HMIShapeOstrelHost.h"
#include "scripthost/HostEntries.h"

REGISTER_SHAPE_HOST(CHMINewOstrelShapeHost, "Quillmark.HMINewOstrelShapeHost", "{CEC2D735-6D6E-4F29-8E07-D00ADE162368}",
                    "{F486C8D9-E915-4272-A9E1-60E4802B6A69}")

CHMINewOstrelShapeHost::CHMINewOstrelShapeHost() { automation::LockApp(); }
CHMINewOstrelShapeHost::~CHMINewOstrelShapeHost() { automation::UnlockApp(); }

const CHMIShapeHostBase::Levels& CHMINewOstrelShapeHost::StaticChain()
{
    static const Map own = [] {
        using O = CQZPOstrelBaseShape;
        hostentries::Table<CHMIShapeHostBase> t;
        const auto form = &CHMIShapeHostBase::AsOstrelShape;
        // The shared entries come first, so with five of them SetLeftBorder is the sixth. The plus
        // sign turns each lambda into a plain function pointer. GetAllowPrintBorder folds a
        // non-zero value to 1, so a stored 4 reads back as 1.
        t.Append(CHMIShapeOstrelHost::OstrelEntries())
            .Method("SetLeftBorder", VT_EMPTY, {VT_BOOL}, form, +[](O& s, BOOL b) { s.SetLeftBorder(b); })
            .Method("SetTopBorder", VT_EMPTY, {VT_BOOL}, form, +[](O& s, BOOL b) { s.SetTopBorder(b); })
            .Method("SetRightBorder", VT_EMPTY, {VT_BOOL}, form, +[](O& s, BOOL b) { s.SetRightBorder(b); })
            .Method("SetBottomBorder", VT_EMPTY, {VT_BOOL}, form, +[](O& s, BOOL b) { s.SetBottomBorder(b); })
            .Method("GetAllowPrintBorder", VT_BOOL, {}, form, +[](O& s) { return BOOL(s.GetAllowPrintBorder() != 0); })
            .Method("SetAllowPrintBorder", VT_EMPTY, {VT_BOOL}, form, +[](O& s, BOOL b) { s.SetAllowPrintBorder(b); });
        return t.Take();
    }();
    static const Levels levels = FactoryChain(own, CHMINewPortsShapeHost::StaticChain());
    return levels;
}
