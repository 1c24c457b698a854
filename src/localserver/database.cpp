/*
 * Wraps an SQLite connection so that failures checked here surface as DatabaseError. Opening first
 * restricts the file to its owner, then applies the connection settings and the caller's schema. A
 * query prepares a Rows, binds its parameters in order, and is then stepped with Next; when the
 * Rows ends, its work is added to counters that the Database owns. A Transaction brackets such
 * statements on the same connection and rolls back unless committed.
 */
#include "localserver/database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace localserver {
namespace {

constexpr int kBusyTimeoutMs = 5000;
// Foreign key checking belongs to the connection and not to the file, so it has to be switched on
// at each opening.
constexpr const char* kConnectionSettings = "PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL;";

constexpr mode_t kOwnerOnlyFolder = 0700;
constexpr mode_t kOwnerOnlyFile = 0600;
/// SQLite makes these beside the file, with the file's own permissions.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

[[noreturn]] void Fail(const std::filesystem::path& path, int error) {
    throw DatabaseError("cannot keep " + path.string() + " for its owner: " + std::generic_category().message(error));
}

/// Makes the folders that are missing for their owner alone. Folders that exist are left as they are: they may be
/// somewhere the owner chose.
void MakeOwnFolders(const std::filesystem::path& folder) {
    if (folder.empty() || std::filesystem::exists(folder)) return;
    // mkdir makes one level only, so parents come first: with only "a" present, "a/b/c" makes
    // "a/b" and then "a/b/c". EEXIST is accepted because another process may make the folder after
    // the check above.
    MakeOwnFolders(folder.parent_path());
    if (::mkdir(folder.c_str(), kOwnerOnlyFolder) != 0 && errno != EEXIST) Fail(folder, errno);
}

/// The file holds the account ids that sign players in, so nobody but its owner may read it, nor what SQLite keeps
/// beside it. A file left readable by an earlier server is closed to the others now.
void MakeOwnFile(const std::filesystem::path& file) {
    MakeOwnFolders(file.parent_path());
    const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, kOwnerOnlyFile);
    if (descriptor < 0) Fail(file, errno);
    // The mode given to open applies only to a file it creates; this also narrows one that
    // existed.
    const int status = ::fchmod(descriptor, kOwnerOnlyFile);
    // Kept now, since close may overwrite errno.
    const int error = errno;
    ::close(descriptor);
    if (status != 0) Fail(file, error);
    for (const char* suffix : kCompanionSuffixes) {
        const std::filesystem::path companion = file.string() + suffix;
        if (::chmod(companion.c_str(), kOwnerOnlyFile) != 0 && errno != ENOENT) Fail(companion, errno);
    }
}

/// SQLite takes a null pointer for a null value, which an empty view is not.
const char* NeverNull(std::string_view bytes) {
    return bytes.empty() ? "" : bytes.data();
}

}  // namespace

Rows::Rows(sqlite3* connection, const char* sql, Counts* counts)
    : connection_(connection), counts_(counts), statement_(nullptr, sqlite3_finalize) {
    sqlite3_stmt* statement = nullptr;
    Check(sqlite3_prepare_v2(connection, sql, -1, &statement, nullptr));
    statement_.reset(statement);
}

Rows::~Rows() {
    // A moved-from Rows holds no statement, so the work is counted once, by the last holder.
    if (!statement_) return;
    counts_->scannedRows += sqlite3_stmt_status(statement_.get(), SQLITE_STMTSTATUS_FULLSCAN_STEP, 0);
    counts_->steps += sqlite3_stmt_status(statement_.get(), SQLITE_STMTSTATUS_VM_STEP, 0);
}

bool Rows::Next() {
    const int status = sqlite3_step(statement_.get());
    // SQLITE_ROW and SQLITE_DONE are not errors, yet differ from SQLITE_OK, so Check would throw
    // on them.
    if (status != SQLITE_ROW && status != SQLITE_DONE) Check(status);
    return status == SQLITE_ROW;
}

int Rows::Int(int column) const {
    return sqlite3_column_int(statement_.get(), column);
}

std::int64_t Rows::Int64(int column) const {
    return sqlite3_column_int64(statement_.get(), column);
}

double Rows::Real(int column) const {
    return sqlite3_column_double(statement_.get(), column);
}

std::string Rows::Bytes(int column) const {
    // SQLite's pointer lasts only until the statement moves on or ends, so the bytes are copied
    // out.
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_.get(), column));
    if (!bytes) return {};
    return {bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement_.get(), column))};
}

void Rows::BindNext(std::int64_t number) {
    // SQLite numbers parameters from 1, hence the increment first. With "VALUES (?1, ?1, ?2)", two
    // arguments are bound, and the first fills both places.
    Check(sqlite3_bind_int64(statement_.get(), ++boundCount_, number));
}

void Rows::BindNext(double number) {
    Check(sqlite3_bind_double(statement_.get(), ++boundCount_, number));
}

void Rows::BindNext(std::string_view text) {
    // SQLITE_TRANSIENT has SQLite copy the text, which may be gone by the time the rows are
    // stepped.
    Check(sqlite3_bind_text64(statement_.get(), ++boundCount_, NeverNull(text), text.size(), SQLITE_TRANSIENT,
                              SQLITE_UTF8));
}

void Rows::BindNext(Blob blob) {
    Check(sqlite3_bind_blob64(statement_.get(), ++boundCount_, NeverNull(blob.bytes), blob.bytes.size(),
                              SQLITE_TRANSIENT));
}

void Rows::Check(int status) const {
    if (status != SQLITE_OK) throw DatabaseError(sqlite3_errmsg(connection_));
}

Database::Database(const std::filesystem::path& file, const char* schema) : connection_(nullptr, sqlite3_close) {
    MakeOwnFile(file);
    sqlite3* connection = nullptr;
    const int status = sqlite3_open(file.c_str(), &connection);
    // Owned before the status is looked at, because a failed open usually still yields a handle,
    // which holds the message and must be closed.
    connection_.reset(connection);
    if (status != SQLITE_OK || sqlite3_busy_timeout(connection, kBusyTimeoutMs) != SQLITE_OK ||
        sqlite3_exec(connection, kConnectionSettings, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(connection, schema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        throw DatabaseError("cannot open " + file.string() + ": " + sqlite3_errmsg(connection));
    }
}

std::int64_t Database::LastInsertedId() const {
    return sqlite3_last_insert_rowid(connection_.get());
}

std::int64_t Database::PagesRead() const {
    int current = 0, highest = 0;
    sqlite3_db_status(connection_.get(), SQLITE_DBSTATUS_CACHE_MISS, &current, &highest, 0);
    return current;
}

int Database::ChangedRowCount() const {
    return sqlite3_changes(connection_.get());
}

Transaction::Transaction(Database& database) : database_(database) {
    // Takes the write lock at once, so waiting for another writer happens here and not halfway
    // through the work.
    database_.Execute("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
    // Calls SQLite directly, as Execute could throw out of a destructor.
    if (!committed_) sqlite3_exec(database_.connection_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::Commit() {
    database_.Execute("COMMIT");
    // Reached only if COMMIT succeeded; otherwise the destructor still rolls back.
    committed_ = true;
}

}  // namespace localserver
