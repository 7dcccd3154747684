#pragma once
// A running screen for the control shapes' tests: a model on a canvas with a real window, and a
// test view that records what the shapes report to the canvas, as the run-time view receives it.
#include "ModelBytes.h"
#include "korvane/QZDataModel.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZPCanvasCore.h"
#include "platform/win/CWnd.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QDir>
#include <QImage>

#include <cstdint>
#include <string>
#include <vector>

namespace ctltest {

// Runs the queued calls and the deferred deletions of destroyed widgets.
inline void Flush()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

inline std::string OutputDir()
{
    const char* env = std::getenv("QM_TEST_OUTPUT_DIR");
    std::string dir = env && *env ? env : QM_TEST_OUTPUT_DIR;
    dir += "/shapes";
    QDir().mkpath(QString::fromStdString(dir));
    return dir;
}

// One report of a shape to the canvas: "value 2" (SetSimpleValue) or "item Pump 2".
class RecordingCanvas : public CQZPCanvasCore {
public:
    void DoClickSelItem(CQZDrawShape* pShape, const CString& strItem) override
    {
        reports.push_back("item " + std::string(strItem.GetString()));
    }
    void DoEventDragSlider(CQZDrawShape* pShape, const double& dValue) override
    {
        CString s;
        s.Format("value %g", dValue);
        reports.push_back(s.GetString());
    }
    std::vector<std::string> reports;
};

struct Screen {
    explicit Screen(int w = 640, int h = 480)
    {
        parent.CreateEx(0, nullptr, "canvas", WS_OVERLAPPEDWINDOW, CRect(0, 0, w, h), nullptr, 0);
        parent.ShowWindow(SW_SHOWNORMAL);
        canvas.SetCanvasWnd(&parent);
        canvas.SetCurrentModel(&model);
    }
    ~Screen()
    {
        canvas.SetCurrentModel(nullptr);
        parent.DestroyWindow();
        Flush();
    }
    template <class T>
    T* Add(const QZPRect& rc)
    {
        auto* s = new T;
        s->Create(rc, "");
        model.InsertShape(s);
        return s;
    }
    QImage Grab() { return parent.GetWidget()->grab().toImage(); }
    void Save(const QImage& img, const char* name) { img.save(QString::fromStdString(OutputDir() + "/" + name)); }

    CWnd parent;
    CQZDataModel model;
    RecordingCanvas canvas;
};

// A media folder of the test's own, with the files it writes.
struct MediaFolder {
    MediaFolder()
    {
        saved = gfxData.m_strMediaPath;
        gfxData.m_strMediaPath = CString(dir.path().toLocal8Bit().constData());
    }
    ~MediaFolder() { gfxData.m_strMediaPath = saved; }
    void Write(const char* name, const std::vector<uint8_t>& bytes) const
    {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    }
    QTemporaryDir dir;
    CString saved;
};

inline std::vector<uint8_t> Encoded(const QImage& img, const char* format)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}
}  // namespace ctltest
