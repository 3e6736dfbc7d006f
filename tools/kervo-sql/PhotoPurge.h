#pragma once

#include <QString>

#include <cstdio>

namespace kdb {
class Database;
}

// The installation setting of how many days movement photographs are kept, and its default.
inline constexpr char kPhotoRetentionSetting[] = "FOTO RETENCAO DIAS";
inline constexpr int kDefaultPhotoRetentionDays = 180;

// The days a setting's text gives: a whole number above zero, the default when blank.
// Throws kdb::UsageError for anything else, so that a mistyped setting never removes
// more than meant.
int photoRetentionDays(const QString &setting);

struct PhotoPurge
{
    int days = kDefaultPhotoRetentionDays;
    int batchSize = 500; // photographs per transaction
    bool dryRun = false; // counts, changes nothing
};

struct PhotoPurgeResult
{
    qint64 found = 0;   // photographs past the limit when the purge began
    qint64 removed = 0; // 0 on a dry run
    int batches = 0;
};

// Removes the photographs of movements that left the plant more than `days` days before the
// server's today, a batch of keys per transaction committed before the next begins, so that
// the gate's own stores wait for one batch at most. The movements stay; each removal is
// recorded in the audit trail by the database. Progress and a summary go to `out`.
PhotoPurgeResult purgeOldPhotos(kdb::Database &db, const PhotoPurge &purge, std::FILE *out);
