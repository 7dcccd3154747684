#pragma once
// The fixture project of the desktop test, written through the project's own save path into a
// program folder: Plant.qmp, main.dat and three screens in YjgFiles/.
//
// The screens are plain coloured pages, so that a screenshot tells at a glance which window is
// in front: alpha red, beta green, pop (shown as a popup) blue, the main frame Qt's grey.
//   alpha  placed at (40, 60), 360 x 260: a link that pops up pop.yjg, a button that enters
//          Level through the calculator, a label that shows Level
//   beta   placed at (440, 60), 360 x 260
//   pop    centred, 300 x 200
// The start-up script sets Level to 100. The login variant asks for a login and has two users:
// boss (password boss1) with every right, guest (guest1) without the exit right and with
// alpha.yjg as its only page; its shapes carry the access list "-1", open to every user.
#include <QColor>
#include <QRect>
#include <QString>

namespace desktop_test {

struct PlantOptions {
    bool login = false;
    // A design screen size other than the display's makes the player ask to scale
    int designWidth = 0;
    int designHeight = 0;
    const char* startScreens = "alpha.yjg&beta.yjg";
    // A JScript page open script of alpha
    const char* alphaOpenScript = nullptr;
};

inline const QColor kAlphaColour(200, 40, 40);
inline const QColor kBetaColour(40, 150, 60);
inline const QColor kPopColour(40, 70, 200);
// Where alpha's shapes lie on its page
constexpr QRect kPopupLink(20, 20, 140, 30);
constexpr QRect kCalculatorButton(20, 70, 140, 30);
constexpr QRect kLevelLabel(20, 120, 140, 24);

// FALSE with the reason in error when a file cannot be written
bool WritePlant(const QString& folder, const PlantOptions& options, QString& error);

} // namespace desktop_test
