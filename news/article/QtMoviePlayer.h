#pragma once

#include "news/article/MoviePlayer.h"

#include <QImage>
#include <QPointer>

class MediaPlayer;
class MovieFrameView;

// The player of the media library: decodes with the platform's stream player (Qt Multimedia,
// from the multimedia module), shows the frames in a view and offers a tap to pause and resume
// as its embedded control. Without a stream player every play ends at once with an error.
class QtMoviePlayer final : public MoviePlayer {
    Q_OBJECT

public:
    explicit QtMoviePlayer(QObject* parent = nullptr);
    ~QtMoviePlayer() override;

    [[nodiscard]] View* view() override;
    void setContentUrl(const QUrl& url) override;
    [[nodiscard]] QUrl contentUrl() const override { return m_url; }
    void setShouldAutoplay(bool autoplay) override { m_autoplay = autoplay; }
    void prepareToPlay() override;
    void play() override;
    void stop() override;
    [[nodiscard]] bool isFullscreen() const override { return m_fullscreen; }
    void setFullscreen(bool fullscreen, bool animated) override;
    [[nodiscard]] ControlStyle controlStyle() const override { return m_style; }
    void setControlStyle(ControlStyle style) override;
    [[nodiscard]] ScalingMode scalingMode() const override { return m_scaling; }
    void setScalingMode(ScalingMode mode) override;
    [[nodiscard]] int loadState() const override;
    [[nodiscard]] bool isPlaying() const;

private:
    void togglePlayback();
    void finishWithError();

    MediaPlayer* m_player = nullptr; // null when none could be made
    QPointer<MovieFrameView> m_view;
    QUrl m_url;
    ControlStyle m_style = ControlStyle::Embedded;
    ScalingMode m_scaling = ScalingMode::AspectFit;
    bool m_autoplay = false;
    // play() came before the address had loaded: it starts once it has.
    bool m_playWhenLoaded = false;
    bool m_fullscreen = false;
};
