#pragma once

#include <QJsonArray>

class ManagedObjectContext;

// Merges an operator's default channel list from the content server into the app's tables:
// each item updates the operator's row of its channel (made when missing, with the server's
// control number and order), and the channels' group digits fill the operator's five group
// rows. Nothing is removed; a list whose stored rows cannot be read is not merged (every
// channel would be added a second time). One merge is one change, committed at its end.
class ChannelListMerge final {
public:
    explicit ChannelListMerge(ManagedObjectContext& context);

    void merge(const QJsonArray& list, qint64 providerId);

private:
    ManagedObjectContext& m_context;
};
