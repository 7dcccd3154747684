// Media: a tree of the plant, an operator list, a slide show, an animated GIF and a video, on
// files the builder writes into the demo's media folder (the slides and the GIF are drawn here,
// the video is made by GStreamer's gst-launch-1.0, whose output is the same on every run).
#include "DemoScreens.h"
#include "shapes/controls/HMIAdvanceListBoxShape.h"
#include "shapes/controls/HMIAnimateImageBoxShape.h"
#include "shapes/controls/HMIGifShape.h"
#include "shapes/controls/HMIMediaPlayerShape.h"
#include "shapes/controls/HMITreeCtrlShape.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace demo {

namespace {

const char* const kSlides[] = {"slide_pump.png", "slide_tank.png", "slide_valve.png"};

// One frame of the fan GIF: a blade position on a 32 x 32 screen, coded without compression.
void AppendFrame(std::vector<unsigned char>& gif, int blade)
{
    gif.insert(gif.end(), {0x21, 0xF9, 0x04, 0x00, 25, 0x00, 0x00, 0x00});   // 250 ms, no disposal
    gif.insert(gif.end(), {0x2C, 0, 0, 0, 0, 32, 0, 32, 0, 0x00, 0x02});
    std::vector<unsigned char> packed;
    unsigned acc = 0;
    int bits = 0;
    auto put = [&](int code) {
        acc |= unsigned(code) << bits;
        bits += 3;
        while (bits >= 8) {
            packed.push_back(static_cast<unsigned char>(acc & 0xFF));
            acc >>= 8;
            bits -= 8;
        }
    };
    for (int i = 0; i < 32 * 32; ++i) {
        const int x = i % 32 - 16, y = i / 32 - 16;
        const bool hub = x * x + y * y < 16;
        // Two blades, upright in one frame and lying in the other
        const bool upright = blade % 2 == 0;
        const bool on = upright ? (std::abs(x) < 3 && std::abs(y) < 15) : (std::abs(y) < 3 && std::abs(x) < 15);
        const int colour = hub ? 3 : on ? 1 : 0;
        if (i % 2 == 0)
            put(4);
        put(colour);
    }
    put(5);
    if (bits)
        packed.push_back(static_cast<unsigned char>(acc & 0xFF));
    for (size_t i = 0; i < packed.size(); i += 255) {
        const size_t n = std::min<size_t>(255, packed.size() - i);
        gif.push_back(static_cast<unsigned char>(n));
        gif.insert(gif.end(), packed.begin() + long(i), packed.begin() + long(i + n));
    }
    gif.push_back(0);
}

// Four seconds of GStreamer's bouncing ball, Motion JPEG in AVI, 160 x 120 at 10 frames a second
void WriteVideo(const std::filesystem::path& file)
{
    QProcess gst;
    gst.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    gst.start("gst-launch-1.0",
              QStringList{"-q", "videotestsrc", "num-buffers=40", "pattern=ball", "!",
                          "video/x-raw,width=160,height=120,framerate=10/1", "!", "jpegenc", "quality=60", "!",
                          "avimux", "!", "filesink", "location=" + QString::fromStdString(file.string())});
    if (!gst.waitForFinished(60000) || gst.exitCode() != 0)
        std::fprintf(stderr, "demo-builder: gst-launch-1.0 could not make %s; the Media screen's video stays empty\n",
                     file.c_str());
}

}  // namespace

void WriteMediaFiles(const std::filesystem::path& media)
{
    std::filesystem::create_directories(media);
    const QColor colours[] = {QColor(30, 120, 200), QColor(40, 160, 80), QColor(200, 120, 30)};
    // No text on the slides: the builder runs without a GUI application, so it has no fonts.
    for (int i = 0; i < 3; ++i) {
        QImage img(200, 120, QImage::Format_RGB32);
        img.fill(colours[i]);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::white, 4));
        p.setBrush(Qt::NoBrush);
        if (i == 0) {  // a pump: a wheel with its outlet
            p.drawEllipse(QPoint(100, 60), 36, 36);
            p.drawLine(100, 24, 160, 24);
        } else if (i == 1) {  // a tank: a vessel half full
            p.drawRoundedRect(70, 16, 60, 88, 10, 10);
            p.fillRect(72, 60, 56, 42, Qt::white);
        } else {  // a valve: two wedges meeting in the middle
            p.drawPolygon(QPolygon({QPoint(50, 30), QPoint(150, 90), QPoint(150, 30), QPoint(50, 90)}));
        }
        p.end();
        img.save(QString::fromStdString((media / kSlides[i]).string()), "png");
    }
    std::vector<unsigned char> gif = {'G', 'I', 'F', '8', '9', 'a', 32, 0, 32, 0, 0x81, 0, 0,
                                      236, 240, 244, 40, 40, 40, 0, 160, 0, 200, 40, 40};
    gif.insert(gif.end(), {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 0x03, 0x01, 0, 0, 0});
    for (int blade = 0; blade < 2; ++blade)
        AppendFrame(gif, blade);
    gif.push_back(0x3B);
    std::ofstream(media / "fan.gif", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(gif.data()), std::streamsize(gif.size()));
    WriteVideo(media / "ball.avi");
}

void BuildMediaScreen(CExtDataModel& m)
{
    PlaceAt(m, "Media", 1060, 20, 520, 460);
    Label(m, "title", QZPRect(20, 10, 500, 40), "Tree, list, slides, an animated picture and a video", 14, 700);

    auto* tree = new CHMITreeCtrlShape;
    tree->Create(QZPRect(20, 50, 200, 250), "");
    tree->SetKeyId1("plant_tree");
    tree->PutPropStringValue(P_ID_TEXT_LINES, "Plant\r\n#Pumps\r\n##P1@Motor@Bearing\r\n##P2\r\n#Valves\r\n##V1\r\nUtilities");
    m.InsertShape(tree);
    Label(m, "tree_name", QZPRect(20, 254, 200, 272), "Plant items (choose one)");

    auto* video = new CHMIMediaPlayerShape;
    video->Create(QZPRect(20, 290, 200, 430), "");
    video->SetKeyId1("video");
    video->SetBkColor(RGB(40, 40, 40));
    video->SetBrushType(1);  // solid: a dark frame round the picture
    video->m_strMediaFile = "ball.avi";
    m.InsertShape(video);
    Bind(video, "Demo.Ramp1>50");
    Label(m, "video_name", QZPRect(20, 434, 200, 452), "Video plays: Ramp 1 > 50");

    auto* list = new CHMIAdvanceListBoxShape;
    list->Create(QZPRect(220, 50, 360, 170), "");
    list->SetKeyId1("mode_list");
    list->PutPropStringValue(P_ID_TEXT_LINES, "Manual\r\nAutomatic\r\nMaintenance\r\nOff");
    m.InsertShape(list);
    Bind(list, "Demo.Ramp1/34");
    Label(m, "list_name", QZPRect(220, 174, 360, 192), "Mode: Ramp 1 / 34");

    auto* gif = new CHMIGifShape;
    gif->Create(QZPRect(390, 60, 432, 102), "");
    gif->SetKeyId1("fan");
    gif->m_strGifFile = "fan.gif";
    m.InsertShape(gif);
    Bind(gif, "Demo.Ramp2>30");
    Label(m, "fan_name", QZPRect(370, 110, 500, 128), "Fan turns: Ramp 2 > 30");

    auto* slides = new CHMIAnimateImageBoxShape;
    slides->Create(QZPRect(220, 220, 500, 400), "");
    slides->SetKeyId1("slides");
    slides->SetBkColor(RGB(236, 240, 244));
    slides->PutPropStringValue(P_ID_TEXT_LINES,
                               std::string(kSlides[0]).append("\r\n").append(kSlides[1]).append("\r\n").append(kSlides[2]).c_str());
    m.InsertShape(slides);
    Bind(slides, "1");
    Label(m, "slides_name", QZPRect(220, 404, 500, 422), "Slides every 3 s");
}

}  // namespace demo
