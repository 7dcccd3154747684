#pragma once
// A short clip for the media tests, made by GStreamer's own gst-launch-1.0 (scripts/setup installs
// it): an Ogg file of 3 s, 160 x 120 Theora video of one flat colour at 10 frames a second and a
// quiet Vorbis tone.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cmath>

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

// A mono 16-bit tone of 440 Hz and 0.5 s at 8000 samples a second, as a RIFF WAVE file
inline QByteArray WaveTone()
{
    const int rate = 8000, samples = rate / 2;
    QByteArray pcm;
    for (int i = 0; i < samples; ++i) {
        const auto v = qint16(3000 * std::sin(2 * M_PI * 440 * i / rate));
        pcm.append(char(v & 0xFF));
        pcm.append(char((v >> 8) & 0xFF));
    }
    auto put32 = [](QByteArray& b, quint32 v) {
        for (int k = 0; k < 4; ++k)
            b.append(char((v >> (8 * k)) & 0xFF));
    };
    auto put16 = [](QByteArray& b, quint16 v) {
        b.append(char(v & 0xFF));
        b.append(char(v >> 8));
    };
    QByteArray w("RIFF");
    put32(w, quint32(36 + pcm.size()));
    w.append("WAVEfmt ");
    put32(w, 16);
    put16(w, 1); // PCM
    put16(w, 1);
    put32(w, rate);
    put32(w, rate * 2);
    put16(w, 2);
    put16(w, 16);
    w.append("data");
    put32(w, quint32(pcm.size()));
    return w + pcm;
}

}  // namespace mediatest
