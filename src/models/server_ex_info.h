#pragma once
// ServerExInfo: server-wide numbered records (ServerExRecord), merged at depth 2. The running
// activities (record 8) are also kept formatted: formatData entry 8 maps activity id to its
// ServerActivityData. Every change of record 8 sets the activity refresh flag, which the screens
// that have shown the change clear.

#include "models/model_base.h"
#include "models/module_records.h"

class ServerExInfo final : public ModelBase {
public:
    ServerExInfo();

    Value record(ServerExRecord r) const { return get(recordNumber(r)); }

    void handleAfterSync(const Value& record, SyncKind kind) override;

    // Entry 8: activity id -> ServerActivityData; nil before any activity arrived.
    const Value& formatData() const { return formatData_; }
    Value activityList() const {
        return formatData_.get(recordNumber(ServerExRecord::activityListModule));
    }

    // Sets or clears the flag; nothing happens before the formatted list exists.
    void setActivityRefresh(bool refresh);
    // False while there is no formatted list.
    bool getActivityRefresh() const;

private:
    Value formatData_;
    bool activityRefresh_ = false;
};
