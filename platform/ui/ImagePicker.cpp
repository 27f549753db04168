/*
 * Serves photo picks either from a test result or from a file dialog over the pictures folder.
 * Every answer goes through answerLater, whether a picture was chosen, the dialog was cancelled,
 * the file was unreadable or the source was unavailable. The completion therefore runs on the main
 * thread after pick has returned.
 */
#include "platform/ui/ImagePicker.h"

#include "platform/core/EventDispatcherPolicy.h"
#include "platform/core/Scheduler.h"
#include "platform/core/StringTable.h"

#include <QFileDialog>
#include <QStandardPaths>
#include <QWidget>

#include <memory>

namespace {

constexpr auto kDialogTitle = "选择照片";
constexpr auto kPictureFileFilter = "Images (*.png *.jpg *.jpeg *.bmp *.gif *.webp)";

void answerLater(const ImagePicker::Completion& completion, const std::optional<QImage>& image)
{
    // Posting rather than calling keeps answers off pick's own call stack, even for a fake or
    // refused pick.
    Scheduler::instance().runOnMain([completion, image] {
        if (completion)
            completion(image);
    });
}

} // namespace

corvex::Seam<ImagePicker>& ImagePicker::seam()
{
    static corvex::Seam<ImagePicker> instance([] { return std::make_shared<ImagePicker>(); });
    return instance;
}

ImagePicker& ImagePicker::instance()
{
    return *seam().get();
}

bool ImagePicker::isSourceTypeAvailable(ImagePickerSourceType source) const
{
    if (m_fake)
        return true;
    return source != ImagePickerSourceType::Camera;
}

void ImagePicker::setFakeResult(std::optional<QImage> image)
{
    m_fake = true;
    m_fakeImage = std::move(image);
}

void ImagePicker::pick(ImagePickerSourceType source, QWidget* parent, Completion completion)
{
    // Counted before any branch, so fake, unavailable and dialog picks all count.
    ++m_picks;
    if (m_fake) {
        answerLater(completion, m_fakeImage);
        return;
    }
    if (!isSourceTypeAvailable(source)) {
        answerLater(completion, std::nullopt);
        return;
    }
    auto* dialog = new QFileDialog(parent, localizedString(QString::fromUtf8(kDialogTitle)),
                                   QStandardPaths::writableLocation(QStandardPaths::PicturesLocation), QString::fromLatin1(kPictureFileFilter));
    // A GTK platform theme's native dialog lives on GLib's main context: under Qt's own event
    // loop it would show and never answer.
    if (!EventDispatcherPolicy::servesGlibContext())
        dialog->setOption(QFileDialog::DontUseNativeDialog);
    // The dialog deletes itself on close, and its connections go with it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    // Set by the chosen file, so finished, which follows the selection, does not answer a second
    // time; only a close without a selection answers nothing.
    auto answered = std::make_shared<bool>(false);
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [completion, answered](const QString& path) {
        *answered = true;
        // A file that does not load as an image answers nothing.
        const QImage image(path);
        answerLater(completion, image.isNull() ? std::nullopt : std::optional<QImage>(image));
    });
    QObject::connect(dialog, &QFileDialog::finished, dialog, [completion, answered](int) {
        if (!*answered) {
            *answered = true;
            answerLater(completion, std::nullopt);
        }
    });
    // open() shows the dialog and returns at once; the answers come through the connections above.
    dialog->open();
}
