/*
 * Checks that the shared sound player plays a file only when given its exact name under the
 * resources path: a missing name and an empty name both return false and reach no output, while
 * the written file plays once with its bytes unchanged.
 */
#include "engine/DataConvert.h"
#include "engine/SoundRemotePlayer.h"
#include "platform/core/AppInfo.h"
#include "tests/engine/DriverTestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace corvex::test;

class SoundRemotePlayerTest : public AudioSendTest {};

TEST_F(SoundRemotePlayerTest, PlaysABundledSoundByItsFullNameAndNothingElse)
{
    const QByteArray sound = DataConvert::dataConversion(QStringLiteral("1,38000,342,171"));
    QFile file(QDir(dataRoot()).filePath(QStringLiteral("shake.wav")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(sound);
    file.close();
    // Pointed at the data root only after shake.wav is written there, so the player's lookup finds
    // that file.
    AppInfo::instance().setResourcesPath(dataRoot());

    auto& player = SoundRemotePlayer::sharedInstance();
    EXPECT_FALSE(player.playAudioSoundWithLocalFile(QStringLiteral("missing.wav")));
    EXPECT_FALSE(player.playAudioSoundWithLocalFile(QString()));
    EXPECT_EQ(output->playCount(), 0);

    EXPECT_TRUE(player.playAudioSoundWithLocalFile(QStringLiteral("shake.wav")));
    ASSERT_EQ(output->playCount(), 1);
    EXPECT_EQ(output->plays()[0].image, sound);
}
