/*
 * Builds a small project in memory and saves it: first the project file with its parameter and two
 * users, then three screens, then main.dat, which names the project file. WritePlant drives this,
 * with Page and Shape filling the screen models and Save turning a failed write into an error
 * text. The steps stop at the first failure, so files written before it stay in the folder. The
 * name Level ties the parts together: parameter, start-up expression, button and label must all
 * spell it alike.
 */
#include "PlantFixture.h"

#include "app/WorkSpaceObj.h"
#include "korvane/QZBackShape.h"
#include "korvane/QZLabelShape.h"
#include "korvane/QZRectShape.h"
#include "screens/ExtDataModel.h"
#include "screens/Frames.h"
#include "screens/HMIHyLinkShape.h"
#include "screens/HMINewButtonShape1.h"
#include "screens/PropIds.h"

#include <QDir>
#include <QFile>

namespace desktop_test {
namespace {

using namespace screen_props;

COLORREF Colour(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

// QRect::right() is left + width - 1, so the far corner is computed from the size instead:
// kPopupLink (20, 20, 140 x 30) becomes (20, 20, 160, 50).
QZPRect At(const QRect& r) { return QZPRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height()); }

void Page(CExtDataModel& m, const char* caption, const QColor& colour, int left, int top, int w, int h, bool centred)
{
    m.SetCanvasSize(CSize(w, h));
    m.SetPagePosition(QZPRect(0, 0, w, h));
    m.SetBkColor(Colour(colour));
    // The colour goes to the model and, when there is one, to its background shape, so that both
    // agree on what a screenshot test looks for.
    if (CQZBackShape* back = m.GetBackDrawComp())
        back->SetBkColor(Colour(colour));
    m.PutPropStringValue(PID_PAGE_CAPTION, caption);
    m.PutPropBoolValue(PID_PAGE_CENTRED, centred);
    m.PutPropIntValue(PID_PAGE_LEFT, left);
    m.PutPropIntValue(PID_PAGE_TOP, top);
    m.PutPropBoolValue(PID_PAGE_GIVES_WAY, FALSE);
}

// The shape is entered into the model before it is returned, and WritePlant goes on setting events
// and expressions through the pointer. This relies on the model holding this very object until it
// is saved.
template <class T>
T* Shape(CExtDataModel& m, const char* key, const QRect& at, const char* caption, bool openToAll)
{
    auto* s = new T;
    s->Create(At(at), key);
    s->SetKeyId1(key);
    s->SetObjectCaption(caption);
    s->SetWithLabelShow(TRUE);
    s->SetBkColor(RGB(255, 255, 255));
    s->SetLineColor(RGB(20, 20, 20));
    s->SetFontColor(RGB(20, 20, 20));
    if (openToAll)
        s->PutPropStringValue(PID_ACCESS_AREAS, "-1");
    m.InsertShape(s);
    return s;
}

// Leaves error untouched on success, so a caller may chain several saves and still find the reason
// of the one that failed.
bool Save(CExtDataModel& m, const QString& path, QString& error)
{
    if (m.SaveDocument(QFile::encodeName(path).constData()))
        return true;
    error = QString::fromLocal8Bit(m.GetLastError().GetString());
    return false;
}

} // namespace

bool WritePlant(const QString& folder, const PlantOptions& o, QString& error)
{
    // Creates the program folder as well when it is missing. The result is not looked at here; a
    // folder that could not be made shows up when the first file is saved.
    QDir().mkpath(folder + QStringLiteral("/YjgFiles"));
    CWorkSpaceObj ws;
    ws.strProjectName = "Plant";
    ws.strMainApp = o.startScreens;
    ws.m_bWithBasic = 0;
    ws.m_bWithFullScreen = 0;
    ws.m_bWithMenu = 1;
    ws.m_bTitleBar = 1;
    ws.m_bCloseButton = 1;
    ws.m_bAlwaysOnTop = 0;
    ws.m_nTimer = 250;
    ws.m_nDesignScreenWidth = o.designWidth;
    ws.m_nDesignScreenHeight = o.designHeight;
    // Both users are written in either variant; the login option only changes this flag and the
    // access list that Shape puts on alpha's shapes.
    ws.m_bLoginAtStart = o.login ? 1 : 0;
    ws.strExpOpen = "Level,100";
    auto* level = new CParamObj;
    level->strName = "Level";
    level->m_varType = PARAM_TYPE_GLOBAL;
    level->m_nUniqueID = 1;
    level->m_value = QZ_VALUE(0.0);
    level->m_dMax = 1000.0;
    ws.AddParam(level);
    auto* boss = new CUserObj;
    boss->m_strName = "boss";
    boss->m_strPassword = "boss1";
    boss->m_nType = 1;
    boss->m_arrAreas = {0, 1, 2, 3};
    ws.AddUser(boss);
    auto* guest = new CUserObj;
    guest->m_strName = "guest";
    guest->m_strPassword = "guest1";
    guest->m_bCanExit = 0;
    guest->m_bLimitPages = 1;
    guest->m_strPages = "alpha.yjg";
    guest->m_arrAreas = {0};
    ws.AddUser(guest);
    if (!ws.SaveDocument(QFile::encodeName(folder + QStringLiteral("/Plant.qmp")).constData())) {
        error = QString::fromLocal8Bit(ws.GetLastFileError().GetString());
        return false;
    }

    CExtDataModel alpha, beta, pop;
    Page(alpha, "Alpha", kAlphaColour, 40, 60, 360, 260, false);
    // A null script leaves the property unset instead of storing an empty text.
    if (o.alphaOpenScript)
        alpha.PutPropStringValue(PID_PAGE_OPEN_SCRIPT, o.alphaOpenScript);
    auto* link = Shape<CHMIHyLinkShape>(alpha, "pop_link", kPopupLink, "Pop up", o.login);
    link->SetEventType(8);
    link->SetEventString("pop.yjg");
    auto* button = Shape<CHMINewButtonShape1>(alpha, "level_button", kCalculatorButton, "Level...", o.login);
    button->SetEventType(14);
    button->SetEventString("Level");
    auto* label = Shape<CQZPSimpleLabelShape>(alpha, "level_label", kLevelLabel, "-", o.login);
    label->PutPropBoolValue(PID_VALUE_BOUND, TRUE);
    label->PutPropStringValue(PID_FIRST_VALUE_EXPR, "Level");
    label->SetKeyId3("Level");
    Page(beta, "Beta", kBetaColour, 440, 60, 360, 260, false);
    Page(pop, "Pop", kPopColour, 0, 0, 300, 200, true);
    const QString screens = folder + QStringLiteral("/YjgFiles/");
    if (!Save(alpha, screens + QStringLiteral("alpha.yjg"), error) || !Save(beta, screens + QStringLiteral("beta.yjg"), error) ||
        !Save(pop, screens + QStringLiteral("pop.yjg"), error))
        return false;
    QFile mainDat(folder + QStringLiteral("/main.dat"));
    if (!mainDat.open(QIODevice::WriteOnly) || mainDat.write("Plant.qmp\n") < 0) {
        error = mainDat.errorString();
        return false;
    }
    return true;
}

} // namespace desktop_test
