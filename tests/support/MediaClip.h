#pragma once
// A short clip for the media tests, made by GStreamer's own gst-launch-1.0 (scripts/setup installs
// it): an Ogg file of 3 s, 160 x 120 Theora video of one flat colour at 10 frames a second and a
// quiet Vorbis tone.
#include <QProcess>
#include <QString>
#include <QStringList>

namespace mediatest {

constexpr int kClipMs = 3000;

// The clip at path; false (with gst-launch's words on standard error) when it could not be made.
inline bool MakeClip(const QString& path)
{
    const QString pipeline = QStringLiteral(
        "videotestsrc num-buffers=30 pattern=blue ! video/x-raw,width=160,height=120,framerate=10/1 ! theoraenc ! "
        "mux. audiotestsrc num-buffers=30 samplesperbuffer=4410 volume=0.1 ! audio/x-raw,rate=44100,channels=1 ! "
        "audioconvert ! vorbisenc ! mux. oggmux name=mux ! filesink location=\"%1\"").arg(path);
    QProcess gst;
    gst.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    gst.start("gst-launch-1.0", QStringList() << "-q" << QProcess::splitCommand(pipeline));
    return gst.waitForFinished(60000) && gst.exitStatus() == QProcess::NormalExit && gst.exitCode() == 0;
}

}  // namespace mediatest
