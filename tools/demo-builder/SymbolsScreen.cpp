// Symbols: breakers and switches, lamps, a digit display and image boxes on the demo's ramps.
// The image boxes' pictures are small PNG files the builder writes into the demo's media folder.
#include "DemoScreens.h"
#include "shapes/controls/HMIFourImageBox.h"
#include "shapes/drawn/HMIThirdImageBox.h"
#include "shapes/gauges/HMIDynamicLEDShape.h"
#include "shapes/gauges/HMIElectShape1.h"
#include "shapes/gauges/HMIElectShape2.h"
#include "shapes/gauges/HMIElectShape3.h"
#include "shapes/gauges/HMILabelLedShape.h"
#include "shapes/gauges/HMITwoImageBox.h"

#include <QImage>
#include <QPainter>

#include <string>

namespace demo {

using namespace screen_props;

namespace {

template <class T>
T* Symbol(CExtDataModel& m, const char* key, QZPRect rc, const char* expr, const char* name)
{
    auto* s = new T;
    s->Create(rc, "");
    s->SetKeyId1(key);
    s->SetObjectName(key);
    s->SetFlat(FALSE);
    m.InsertShape(s);
    Bind(s, expr);
    Label(m, (std::string(key) + "_name").c_str(), QZPRect(rc.left - 30, rc.bottom + 4, rc.right + 30, rc.bottom + 22),
          name);
    return s;
}

const char* const kPictures[] = {"pump_off.png", "pump_run.png", "pump_fault.png", "pump_service.png"};
const QRgb kPictureColours[] = {0xFF909090, 0xFF20B020, 0xFFD02020, 0xFFE0C020};

template <class T>
T* Box(CExtDataModel& m, const char* key, QZPRect rc, int pictures, const char* expr, const char* name)
{
    auto* b = Symbol<T>(m, key, rc, expr, name);
    for (int i = 0; i < pictures; ++i)
        b->SetImageName(i, kPictures[i]);
    b->SetTransparent(1);
    return b;
}

}  // namespace

void WriteSymbolsPictures(const std::filesystem::path& media)
{
    std::filesystem::create_directories(media);
    for (int i = 0; i < 4; ++i) {
        // A pump: a round body in the state's colour on white, which the boxes key out
        QImage img(48, 48, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(QColor::fromRgb(kPictureColours[i]));
        p.drawEllipse(6, 6, 36, 36);
        p.drawLine(24, 24, 40, 10);
        p.end();
        img.save(QString::fromStdString((media / kPictures[i]).string()), "png");
    }
}

void BuildSymbolsScreen(CExtDataModel& m)
{
    PlaceAt(m, "Symbols", 660, 480, 520, 500);
    Label(m, "title", QZPRect(20, 10, 500, 40), "Symbols, lamps and pictures", 14, 700);
    // Breakers closed (1) while a ramp is in its upper half
    Symbol<CHMIElectShape1>(m, "feeder", QZPRect(40, 60, 80, 100), "Demo.Ramp1>50", "Feeder");
    Symbol<CHMIElectShape2>(m, "plug", QZPRect(130, 50, 162, 130), "Demo.Ramp2>50", "Plug-in");
    Symbol<CHMIElectShape3>(m, "switch", QZPRect(220, 50, 252, 130), "Demo.Ramp3>50", "Switch");
    auto* amps = Symbol<CHMIElectShape4>(m, "amps", QZPRect(300, 70, 420, 100), "Demo.Ramp4", "Current");
    amps->PutPropBoolValue(PID_BLINK_ENABLED, TRUE);
    Symbol<CHMIDynamicLEDShape>(m, "lamp1", QZPRect(40, 170, 70, 200), "Demo.Ramp5>50", "Lamp");
    // A lamp keeps no form or colour in the screen file: every lamp shows as a red circle
    Symbol<CHMIDynamicLEDShape>(m, "lamp2", QZPRect(120, 170, 150, 200), "Demo.Ramp6>50", "Run");
    auto* display = Symbol<CHMILabelLedShape>(m, "display", QZPRect(220, 160, 420, 210), "Demo.Ramp7", "Level");
    display->SetFontColor(RGB(255, 60, 30));
    display->SetBkColor(RGB(84, 80, 80));
    display->SetPatternColor(RGB(36, 36, 36));
    Box<CHMITwoImageBox>(m, "box2", QZPRect(40, 260, 100, 320), 2, "Demo.Ramp1>50", "Two pictures");
    Box<CHMIThirdImageBox>(m, "box3", QZPRect(180, 260, 240, 320), 3, "Demo.Ramp2>66+(Demo.Ramp2>33)", "Three");
    auto* four = Box<CHMIFourImageBox>(m, "box4", QZPRect(320, 260, 380, 320), 4, "Demo.Ramp3>75", "Four, stepping");
    // The second variable starts the stepping
    four->PutPropStringValue(PID_SECOND_VALUE_EXPR, "1");
    four->SetMinValue(0);
    four->SetMaxValue(1);
}

}  // namespace demo
