#pragma once
// The MCI video window (the video-for-Windows MCIWnd class) on Qt Multimedia: one sound or video
// file played in a child window, with the MCI commands the player sends it (play, stop, pause,
// resume, seek), its position and length in milliseconds (the "ms" time format is the only one),
// its mode by MCI's numbers and its volume from 0 to 1000.
//
// A window opened without a file has no device: it shows its background, every command does
// nothing and the mode is "not ready". Opening is asynchronous, as Qt Multimedia is: until the
// file has been read the length is 0 and the mode "not ready"; a file that cannot be played stays
// "not ready" and says why once in the log (MCIWnd told its parent; nothing here listens).
//
// MCI_STOP kept the position; Qt's stop returns to the start. Every caller here seeks to 0 right
// after a stop, so the difference is never seen. Nothing here waits for the backend: a player
// that never started is not stopped, one still opening its file is replaced by a fresh device
// on the same file (a stopped one), and closing deletes the player without stopping it first.
//
// Video frames are painted by the window itself (so that a grab of the window, offscreen too,
// shows them), scaled to fill it keeping their aspect, over black; sound goes to the system's default output
// (without one it is played to nowhere, at its own pace, so position and mode still advance).
#include <QImage>
#include <QString>
#include <QWidget>

class QAudioOutput;
class QMediaPlayer;
class QVideoSink;

// MCI modes (MCI_MODE_...)
constexpr int MCI_MODE_NOT_READY = 524;
constexpr int MCI_MODE_STOP = 525;
constexpr int MCI_MODE_PLAY = 526;
constexpr int MCI_MODE_RECORD = 527;
constexpr int MCI_MODE_SEEK = 528;
constexpr int MCI_MODE_PAUSE = 529;
constexpr int MCI_MODE_OPEN = 530;

class MciVideoWindow : public QWidget {
    Q_OBJECT
public:
    // A window with no device, hidden until shown.
    explicit MciVideoWindow(QWidget* parent);
    ~MciVideoWindow() override;

    // Opens the device on the file (an empty path closes it); false for an empty path or a file
    // that does not exist, and for one that is not a regular file (a FIFO in its place is refused
    // at once, with a line in the log). The device reads the very file that was checked: it is
    // held open while the device is. The volume becomes the new device's: 1000.
    bool Open(const QString& path);
    // Closes the device (MCI_CLOSE); the window stays, empty.
    void Close();
    bool IsOpen() const { return m_player != nullptr; }
    QString GetFileName() const { return m_strPath; }

    void Play();
    void Stop();
    void Pause();
    void Resume();
    // To a position in ms, clamped to 0 .. the length once it is known.
    void Seek(int ms);
    int GetPosition() const;
    int GetLength() const;
    int GetMode() const;

    // 0 .. 1000 (values outside are clamped), applied to the open device.
    void SetVolume(int nVolume);
    int GetVolume() const { return m_nVolume; }

    // The last video frame shown (null before the first, and for sound only).
    const QImage& GetFrame() const { return m_frame; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QVideoSink* m_sink = nullptr;
    QImage m_frame;
    QMediaPlayer* m_player = nullptr;
    QAudioOutput* m_audio = nullptr;
    QString m_strPath;
    int m_fd = -1;  // the file the device reads, held open for it
    int m_nVolume = 1000;
};
