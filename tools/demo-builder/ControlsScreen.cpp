// Controls: image buttons that write variables over a background picture, image shapes (one of
// them the Media screen's fan GIF, turning), the dimension lines measuring them, a three-point
// ellipse and a two-point circle. The pictures are small files the builder writes into the
// demo's media folder.
#include "DemoScreens.h"
#include "shapes/controls/ZTImageButton.h"
#include "shapes/drawn/HMIAdvanceImageButton.h"
#include "shapes/drawn/MyDimLineShape.h"
#include "shapes/drawn/MyImageShape.h"
#include "shapes/drawn/MyThreePointEllipseShape.h"
#include "shapes/drawn/MyTwoPointCircleShape.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace demo {

using namespace screen_props;

void WriteControlsPictures(const std::filesystem::path& media)
{
    std::filesystem::create_directories(media);
    // The page's background: a pale panel with a darker band, drawn centred on the page
    QImage back(480, 400, QImage::Format_RGB32);
    {
        QPainter p(&back);
        QLinearGradient g(0, 0, 0, 400);
        g.setColorAt(0, QColor(250, 252, 255));
        g.setColorAt(1, QColor(214, 224, 236));
        p.fillRect(back.rect(), g);
        p.fillRect(QRect(0, 300, 480, 24), QColor(190, 204, 222));
    }
    back.save(QString::fromStdString((media / "controls_back.png").string()), "png");
    // A button strip of two frames stacked: off (grey) and on (green), each 64 x 32
    QImage strip(64, 64, QImage::Format_RGB32);
    {
        QPainter p(&strip);
        p.setRenderHint(QPainter::Antialiasing, true);
        const QColor faces[] = {QColor(150, 150, 150), QColor(40, 170, 60)};
        for (int i = 0; i < 2; ++i) {
            p.fillRect(QRect(0, i * 32, 64, 32), QColor(236, 240, 244));
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(faces[i]);
            p.drawRoundedRect(QRectF(2, i * 32 + 2, 59, 27), 8, 8);
            // A lamp on the face: dark when off, lit when on (no text: the builder runs without
            // a display's fonts)
            p.setPen(Qt::NoPen);
            p.setBrush(i ? QColor(250, 250, 120) : QColor(70, 70, 70));
            p.drawEllipse(QRectF(26, i * 32 + 10, 12, 12));
        }
    }
    strip.save(QString::fromStdString((media / "button_strip.png").string()), "png");
    // A small tank for the image shapes
    QImage tank(60, 90, QImage::Format_RGB32);
    tank.fill(Qt::white);
    {
        QPainter p(&tank);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(QColor(180, 200, 220));
        p.drawRoundedRect(QRectF(6, 4, 48, 82), 10, 10);
        p.setBrush(QColor(40, 110, 200));
        p.drawRect(QRectF(8, 46, 44, 36));
    }
    tank.save(QString::fromStdString((media / "tank.png").string()), "png");
}

void BuildControlsScreen(CExtDataModel& m)
{
    PlaceAt(m, "Controls", 660, 20, 520, 440);
    m.SetBackImage("controls_back.png", 1);
    Label(m, "title", QZPRect(20, 10, 500, 40), "Image buttons, pictures and dimensions", 14, 700);

    // Two toggle buttons: a click flips the set point between 0 and 1, the frame shows it
    for (int i = 0; i < 2; ++i) {
        auto* b = new CHMIAdvanceImageButton;
        b->Create(QZPRect(30 + i * 90, 60, 94 + i * 90, 92), "");
        const std::string key = "toggle" + std::to_string(i + 1);
        b->SetKeyId1(key.c_str());
        b->m_strImageFile = "button_strip.png";
        b->m_nFrameCount = 2;
        m.InsertShape(b);
        Bind(b, i ? "Setpoint2" : "Setpoint1");
        Label(m, (key + "_name").c_str(), QZPRect(20 + i * 90, 96, 104 + i * 90, 114), i ? "Set point 2" : "Set point 1");
    }
    // The face-image button: its caption sinks while held; a click toggles set point 3
    auto* z = new CZTImageButton;
    z->Create(QZPRect(220, 60, 340, 92), "Set point 3");
    z->SetKeyId1("face_button");
    z->SetFlat(FALSE);
    m.InsertShape(z);
    Bind(z, "Setpoint3");

    // An image shape of an animated GIF: drawn in 3-D style, it plays the frames at the
    // picture's own delays while the screen runs
    auto* fan = new CMyImageShape;
    fan->Create(QZPRect(384, 56, 424, 96), "");
    fan->SetKeyId1("fan");
    fan->SetImageFile("fan.gif");
    fan->SetFlat(FALSE);
    fan->SetNullPen(TRUE);
    fan->LoadImageByName(FALSE);
    m.InsertShape(fan);
    Label(m, "fan_name", QZPRect(364, 96, 444, 114), "Fan");

    // Two image shapes of the one tank picture, shared in memory, and the dimension lines
    // measuring them
    for (int i = 0; i < 2; ++i) {
        auto* img = new CMyImageShape;
        img->Create(QZPRect(40 + i * 120, 150, 100 + i * 120, 240), "");
        img->SetKeyId1(i ? "tank_b" : "tank_a");
        img->SetImageFile("tank.png");
        img->SetNullPen(TRUE);
        img->SetImageTransparent(TRUE);  // the picture's white corners show the page
        img->LoadImageByName(FALSE);
        m.InsertShape(img);
    }
    auto* width = new CMyHorzDimLineShape;
    width->CreateByTwoPoints(QZPPoint(40, 240), QZPPoint(100, 240), 0, "");
    width->SetKeyId1("tank_width");
    m.InsertShape(width);
    auto* height = new CMyVertDimLineShape;
    height->CreateByThreePoints(QZPPoint(220, 150), QZPPoint(220, 240), QZPPoint(250, 195), "");
    height->SetKeyId1("tank_height");
    m.InsertShape(height);
    auto* span = new CMyDimLineShape;
    span->CreateByThreePoints(QZPPoint(70, 150), QZPPoint(190, 150), QZPPoint(130, 130), "");
    span->SetKeyId1("tank_span");
    m.InsertShape(span);

    // A three-point ellipse over its chord, and a circle from its centre and a rim point
    auto* arch = new CMyThreePointEllipseShape;
    arch->Create(QZPRect(300, 160, 420, 240), "");
    arch->SetKeyId1("arch");
    arch->SetBkColor(RGB(250, 210, 120));
    arch->SetBrushType(1);
    m.InsertShape(arch);
    auto* circle = new CMyTwoPointCircleShape;
    circle->Create(QZPRect(460, 200, 480, 230), "");
    circle->SetKeyId1("circle");
    circle->SetBkColor(RGB(120, 180, 240));
    circle->SetBrushType(1);
    m.InsertShape(circle);
    Label(m, "note", QZPRect(20, 340, 500, 380),
          "Buttons write Setpoint1 to Setpoint3; the background picture is centred on the page", 9, 400);
}

}  // namespace demo
