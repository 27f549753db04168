/*
 * A route whose outputs a test sets directly: each change replaces the whole list and then emits
 * routeChanged.
 */
#include "tests/support/TestAudioRoute.h"

namespace corvex::test {

TestAudioRoute::TestAudioRoute(QObject* parent)
    : AudioRoute(parent)
    , m_outputs{AudioPort{AudioPort::Type::BuiltInSpeaker, QStringLiteral("Speaker")}}
{
}

void TestAudioRoute::plugHeadphones()
{
    setOutputs({AudioPort{AudioPort::Type::Headphones, QStringLiteral("Headphones")}});
}

void TestAudioRoute::unplug()
{
    setOutputs({AudioPort{AudioPort::Type::BuiltInSpeaker, QStringLiteral("Speaker")}});
}

void TestAudioRoute::setOutputs(const AudioPortList& outputs)
{
    m_outputs = outputs;
    // This is emitted after the list is stored, so listeners reading currentOutputs see the new
    // route.
    emit routeChanged();
}

} // namespace corvex::test
