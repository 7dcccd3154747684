// The shapes' part of a screen's SVG export: one element per figure, well-formed, escaped.
#include "TestSupport.h"

#include "korvane/QZDrawHelper.h"
#include "korvane/QZPPolygon.h"
#include "korvane/QZLabelShape.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>

TEST(KorvaneSvg, EveryKindExportsWellFormedElements)
{
    CQZDataModel model;
    kvtest::BuildEveryKind(model);
    auto* label = dynamic_cast<CQZPSimpleLabelShape*>(model.FindCompWithName("TXT"));
    ASSERT_NE(label, nullptr);
    label->SetCurrentTextValue("p < 5 & \"ok\"");
    CString svg("<svg xmlns=\"http://www.w3.org/2000/svg\">\n");
    model.ExportShapesToSVG(svg);
    svg += "</svg>";

    QXmlStreamReader xml(QByteArray(svg.GetString(), svg.GetLength()));
    std::map<std::string, int> counts;
    QString text;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement) {
            ++counts[xml.name().toString().toStdString()];
            if (xml.name() == QLatin1String("text"))
                text = xml.readElementText();
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString() << "\n" << svg.GetString();
    EXPECT_EQ(text, QString("p < 5 & \"ok\""));
    // rectangle, ports shape (generic), control and two composite children
    EXPECT_EQ(counts["rect"], 4);
    EXPECT_EQ(counts["ellipse"], 1);   // the nested composite's one
    EXPECT_EQ(counts["polyline"], 3);  // the three-point line and the two links
    EXPECT_EQ(counts["polygon"], 2);   // the arrow heads of the line and a link
    EXPECT_EQ(counts["path"], 1);      // the closed path, its curve a curve
    EXPECT_NE(svg.Find("d=\"M300,200 C330,160 370,160 400,200 L350,240 Z\""), -1);
    // the picture shape, and the ellipse whose gradient fill SVG figures do not have: both as
    // pictures of their drawing
    EXPECT_EQ(counts["image"], 2);
    EXPECT_EQ(counts["g"], 2);
    EXPECT_NE(svg.Find("rotate(30 70 50)"), -1);
}

TEST(KorvaneSvg, HelpersAppendOneElementEach)
{
    CString out;
    CQZDrawHelper::SVG_Rect(out, QZPRect(1, 2, 11, 22), RGB(255, 0, 0), RGB(0, 0, 255), 1, 0);
    CQZDrawHelper::SVG_Ellipse(out, QZPRect(0, 0, 10, 4), 0, 0, 1, 2);
    const POINT tri[3] = {{0, 0}, {4, 0}, {2, 3}};
    CQZDrawHelper::SVG_Poly(out, tri, 3, 0, RGB(0, 255, 0), 1, 1);
    // a wide outline joins round and ends flat, as the player's pens
    CQZDrawHelper::SVG_PolyLine(out, tri, 3, 0, 4);
    // a curve needs two control points and a point not flagged as one after them: the lone
    // control point of the open path is a straight step
    const qzpPointExt path[6] = {{0, 0}, {1, 5}, {4, 5}, {5, 0}, {8, 2}, {9, 9}};
    const BYTE flags[6] = {QZP_PT_MOVE, QZP_PT_BEZIER, QZP_PT_BEZIER, QZP_PT_LINE, QZP_PT_BEZIER, QZP_PT_LINE};
    CQZDrawHelper::SVG_Path(out, path, flags, 4, TRUE, 0, RGB(0, 255, 0), 0, 0);
    CQZDrawHelper::SVG_Path(out, path, flags, 6, FALSE, 0, RGB(0, 255, 0), 2, 0);
    EXPECT_EQ(out,
              "<rect x=\"1\" y=\"2\" width=\"10\" height=\"20\" stroke=\"#ff0000\" stroke-width=\"1\" fill=\"#0000ff\"/>\n"
              "<ellipse cx=\"5\" cy=\"2\" rx=\"5\" ry=\"2\" stroke=\"#000000\" stroke-width=\"1\" fill=\"none\"/>\n"
              "<polygon points=\"0,0 4,0 2,3\" stroke=\"#000000\" stroke-width=\"1\" fill=\"#00ff00\"/>\n"
              "<polyline points=\"0,0 4,0 2,3\" stroke=\"#000000\" stroke-width=\"4\" stroke-linejoin=\"round\" fill=\"none\"/>\n"
              "<path d=\"M0,0 C1,5 4,5 5,0 Z\" stroke=\"none\" fill=\"#00ff00\"/>\n"
              "<path d=\"M0,0 C1,5 4,5 5,0 L8,2 L9,9\" stroke=\"#000000\" stroke-width=\"2\" stroke-linejoin=\"round\" "
              "fill=\"none\"/>\n");
}
