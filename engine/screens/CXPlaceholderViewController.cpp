/*
 * Shows a message on its own in a white view. addMessage is static so the module placeholder can
 * reuse the same layout. The label takes the view's bounds at the moment it is added and wraps
 * over as many lines as the text needs.
 */
#include "engine/screens/CXPlaceholderViewController.h"

#include "platform/ui/Label.h"
#include "platform/ui/View.h"

void CXPlaceholderViewController::addMessage(View* view, const QString& message)
{
    view->setBackgroundColor(Qt::white);
    auto* label = new Label(view->bounds());
    label->setName(QStringLiteral("placeholderLabel"));
    label->setText(message);
    label->setTextColor(Qt::darkGray);
    label->setTextAlignment(Qt::AlignCenter);
    label->setNumberOfLines(0);
    view->addSubview(label);
}

CXPlaceholderViewController::CXPlaceholderViewController(QString message, QObject* parent)
    : ViewController(parent)
    , m_message(std::move(message))
{
}

void CXPlaceholderViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    addMessage(view(), m_message);
}
