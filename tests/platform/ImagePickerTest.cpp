// The photo library on the desktop: a file dialog that answers the picture the user chose, or
// nothing when they cancel or chose a file that is no picture. The dialog is Qt's own wherever
// the event loop does not serve GLib (a GTK theme's native one would never answer there).
#include "platform/core/EventDispatcherPolicy.h"
#include "platform/core/Scoped.h"
#include "platform/ui/ImagePicker.h"
#include "tests/support/TestSupport.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>

namespace {

class ImagePickerTest : public corvex::test::AppTest {};

TEST_F(ImagePickerTest, ThePhotoLibraryAnswersWhatTheUserChoseInTheDialog)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(QColor(200, 30, 40));
    const QString picturePath = folder.filePath(QStringLiteral("photo.png"));
    ASSERT_TRUE(picture.save(picturePath));
    // Named as a picture, holding text: it cannot be read as one.
    const QString textPath = folder.filePath(QStringLiteral("notes.png"));
    {
        QFile text(textPath);
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("not a picture");
    }

    struct Case {
        const char* name;
        QString chosen; // empty: the user cancels with Escape
        bool answersPicture;
    };
    const Case cases[] = {
        {"a picture", picturePath, true},
        {"a file that is no picture", textPath, false},
        {"cancelled", QString(), false},
    };
    corvex::Scoped<ImagePicker> picker;
    QWidget window;
    window.resize(375, 667);
    window.show();
    for (const Case& c : cases) {
        bool answered = false;
        std::optional<QImage> answer;
        picker->pick(ImagePickerSourceType::PhotoLibrary, &window, [&](const std::optional<QImage>& image) {
            answered = true;
            answer = image;
        });
        QPointer<QFileDialog> dialog = window.findChild<QFileDialog*>();
        ASSERT_TRUE(dialog) << c.name;
        EXPECT_TRUE(dialog->isVisible()) << c.name;
        EXPECT_EQ(dialog->testOption(QFileDialog::DontUseNativeDialog), !EventDispatcherPolicy::servesGlibContext()) << c.name;
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(name) << c.name;
        if (c.chosen.isEmpty()) {
            QTest::keyClick(name, Qt::Key_Escape);
        } else {
            // The file as a click in the dialog's list selects it (its folder and its name),
            // then the user's Return.
            dialog->selectFile(c.chosen);
            QTest::keyClick(name, Qt::Key_Return);
        }
        // The answer comes on a later turn of the loop (the scheduler's, on the test's clock).
        corvex::test::advance(0);
        ASSERT_TRUE(answered) << c.name;
        EXPECT_EQ(answer.has_value(), c.answersPicture) << c.name;
        if (c.answersPicture && answer) {
            EXPECT_EQ(answer->size(), picture.size()) << c.name;
            EXPECT_EQ(answer->pixelColor(1, 1), QColor(200, 30, 40)) << c.name;
        }
        corvex::test::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(dialog) << c.name << ": the dialog is gone once answered";
    }
    EXPECT_EQ(picker->picks(), 3);
}

} // namespace
