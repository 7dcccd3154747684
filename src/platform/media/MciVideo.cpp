#include "platform/media/MciVideo.h"

#include "platform/base/RegularFile.h"

#include <QAudioOutput>
#include <QFile>
#include <QMediaPlayer>
#include <QPainter>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

#include <algorithm>

#include <fcntl.h>
#include <unistd.h>

MciVideoWindow::MciVideoWindow(QWidget* parent) : QWidget(parent)
{
    m_sink = new QVideoSink(this);
    connect(m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
        if (!m_player)
            return;  // a frame still on its way from a closed device
        m_frame = frame.toImage();
        update();
    });
}

void MciVideoWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (m_frame.isNull()) {
        p.fillRect(rect(), palette().window());
        return;
    }
    p.fillRect(rect(), Qt::black);
    const QSize size = m_frame.size().scaled(this->size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, m_frame);
}

MciVideoWindow::~MciVideoWindow() { Close(); }

bool MciVideoWindow::Open(const QString& path)
{
    Close();
    if (path.isEmpty())
        return false;
    // (a file that is there and refused is told by the open helper's report)
    m_fd = regularfile::Open(QFile::encodeName(path).constData(), O_RDONLY);
    if (m_fd < 0)
        return false;
    m_strPath = path;
    m_nVolume = 1000;  // a new device's volume, read back as MCIWnd reads it on opening
    m_player = new QMediaPlayer(this);
    m_audio = new QAudioOutput(this);
    m_audio->setVolume(float(m_nVolume) / 1000.0f);
    m_player->setAudioOutput(m_audio);
    m_player->setVideoSink(m_sink);
    connect(m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString& text) {
        qWarning("media: %s: %s", qPrintable(m_strPath), qPrintable(text));
    });
    m_player->setSource(QUrl::fromLocalFile(QString::fromStdString(regularfile::DescriptorPath(m_fd))));
    return true;
}

namespace {

// The backend has read the file and made its pipeline ready: only then does a stop return at
// once. Before that, Qt's stop waits for the pipeline to get ready (a second of the user-interface
// thread when it cannot, as for a player opened only to be closed again).
bool PipelineReady(const QMediaPlayer* player)
{
    switch (player->mediaStatus()) {
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferingMedia:
    case QMediaPlayer::BufferedMedia:
    case QMediaPlayer::EndOfMedia:
        return true;
    default:
        return false;
    }
}

}  // namespace

void MciVideoWindow::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_player)
        return;
    // Not stopped first: deleting the player ends its pipeline without waiting for it
    m_player->setVideoSink(nullptr);
    // Deleted later: Qt may still deliver a frame or a status change to them in this event round
    m_player->deleteLater();
    m_audio->deleteLater();
    m_player = nullptr;
    m_audio = nullptr;
    m_strPath.clear();
    m_frame = QImage();
    update();
}

void MciVideoWindow::Play()
{
    if (m_player)
        m_player->play();
}

void MciVideoWindow::Stop()
{
    if (!m_player || m_player->playbackState() == QMediaPlayer::StoppedState)
        return;  // a player that never started has nothing to stop
    if (PipelineReady(m_player)) {
        m_player->stop();
        return;
    }
    // Still opening: a fresh device on the same file is a stopped one, made without waiting
    const QString path = m_strPath;
    const int volume = m_nVolume;
    Open(path);
    SetVolume(volume);
}

void MciVideoWindow::Pause()
{
    if (m_player)
        m_player->pause();
}

void MciVideoWindow::Resume()
{
    if (m_player && m_player->playbackState() == QMediaPlayer::PausedState)
        m_player->play();
}

void MciVideoWindow::Seek(int ms)
{
    if (!m_player)
        return;
    qint64 to = std::max(0, ms);
    if (m_player->duration() > 0)
        to = std::min(to, m_player->duration());
    if (to == m_player->position())
        return;  // a rewind of a player that never moved asks nothing of the backend
    m_player->setPosition(to);
}

int MciVideoWindow::GetPosition() const { return m_player ? int(m_player->position()) : 0; }

int MciVideoWindow::GetLength() const { return m_player ? int(std::max<qint64>(0, m_player->duration())) : 0; }

int MciVideoWindow::GetMode() const
{
    if (!m_player)
        return MCI_MODE_NOT_READY;
    switch (m_player->mediaStatus()) {
    case QMediaPlayer::NoMedia:
    case QMediaPlayer::LoadingMedia:
    case QMediaPlayer::InvalidMedia:
        return MCI_MODE_NOT_READY;
    default:
        break;
    }
    switch (m_player->playbackState()) {
    case QMediaPlayer::PlayingState: return MCI_MODE_PLAY;
    case QMediaPlayer::PausedState: return MCI_MODE_PAUSE;
    default: return MCI_MODE_STOP;
    }
}

void MciVideoWindow::SetVolume(int nVolume)
{
    m_nVolume = std::clamp(nVolume, 0, 1000);
    if (m_audio)
        m_audio->setVolume(float(m_nVolume) / 1000.0f);
}
