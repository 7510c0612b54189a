#pragma once
#include "db/DbError.h"
#include "db/VersionedWrite.h"

#include <functional>

// Another workstation writing between a versioned write and the moment the writer learns the row's
// new version. On SQLite the writer's lock keeps it out until the save's transaction has ended, so
// finish() makes the write then; either way the writer's next save must meet a conflict.
class WriteBetween
{
public:
    explicit WriteBetween(std::function<void()> otherWorkstation)
        : m_other(std::move(otherWorkstation))
    {
        db::setVersionedWriteHook([this] {
            written = true;
            try {
                m_other();
                inBetween = true;
            } catch (const db::DbError&) {
            }
        });
    }
    ~WriteBetween() { db::setVersionedWriteHook({}); }
    WriteBetween(const WriteBetween&) = delete;
    WriteBetween& operator=(const WriteBetween&) = delete;

    // After the save: the hook removed, and the other's write made if it was kept out.
    void finish()
    {
        db::setVersionedWriteHook({});
        if (!inBetween)
            m_other();
    }

    bool written = false;
    bool inBetween = false;

private:
    std::function<void()> m_other;
};
