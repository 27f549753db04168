#pragma once

#include <QObject>
#include <QUrl>

class View;

// Plays a video or audio address inside a view with its own controls, and says how playback
// ended. The article screen makes one through the installed factory: the media library's
// player in the app, a scripted one in tests.
class MoviePlayer : public QObject {
    Q_OBJECT

public:
    enum class FinishReason { Ended = 0, Error = 1, UserExited = 2 };
    enum class ControlStyle { None, Embedded };
    // How the picture fills the view: whole inside it, or covering it and cropped.
    enum class ScalingMode { AspectFit, AspectFill };
    // Nothing loaded yet; anything else is some state of loading or playing.
    static constexpr int kLoadStateUnknown = 0;

    explicit MoviePlayer(QObject* parent = nullptr)
        : QObject(parent)
    {
    }
    ~MoviePlayer() override = default;

    // The view showing the picture and the controls; the player owns it until it is added
    // to a superview.
    [[nodiscard]] virtual View* view() = 0;
    virtual void setContentUrl(const QUrl& url) = 0;
    [[nodiscard]] virtual QUrl contentUrl() const = 0;
    virtual void setShouldAutoplay(bool autoplay) = 0;
    virtual void prepareToPlay() = 0;
    // Plays the content address from where it stands (from the start after a stop).
    virtual void play() = 0;
    virtual void stop() = 0;
    [[nodiscard]] virtual bool isFullscreen() const = 0;
    virtual void setFullscreen(bool fullscreen, bool animated) = 0;
    [[nodiscard]] virtual ControlStyle controlStyle() const = 0;
    virtual void setControlStyle(ControlStyle style) = 0;
    [[nodiscard]] virtual ScalingMode scalingMode() const = 0;
    virtual void setScalingMode(ScalingMode mode) = 0;
    [[nodiscard]] virtual int loadState() const = 0;

signals:
    void playbackDidFinish(MoviePlayer::FinishReason reason);
    void playbackStateDidChange();
    void willEnterFullscreen();
};
