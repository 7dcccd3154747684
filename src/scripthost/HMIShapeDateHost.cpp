/*
 * Gives scripts the common shape entries and one more, which reads the bound date-time shape at
 * call time.
 */
#include "scripthost/HMIShapeDateHost.h"

#include "korvane/QZDateTimeShape.h"
#include "platform/automation/ProgIdRegistry.h"
#include "scripthost/HostEntries.h"

REGISTER_SHAPE_HOST(CHMIShapeDateHost, "Probex.HMIShapeDateHost", "{2319A715-A061-4293-B751-FF680E889763}",
                    "{C0279755-C9D5-41DA-AA1F-18643D0B9F6E}")

const CHMIShapeHostBase::Levels& CHMIShapeDateHost::StaticChain()
{
    static const Map own = Map().Append(CommonEntries()).Method("GetShapeDateTime", VT_DATE, {},
        [](CHMIShapeHostBase& h, const automation::Variant*) {
            const CQZDateTimeShape* s = ShapeAs<CQZDateTimeShape>(h);
            // With no such shape the answer is date 0.0, which automation reads as midnight on 30
            // December 1899.
            return automation::Variant::Date(s ? DATE(s->GetDateTime()) : 0.0);
        });
    static const Levels levels = BoundChain(own);
    return levels;
}
