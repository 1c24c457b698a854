#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

struct sqlite3;
struct sqlite3_stmt;

namespace localserver {

class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Marks a parameter as bytes rather than text.
struct Blob {
    std::string_view bytes;
};

/// The rows of one statement. Columns count from 0.
class Rows {
public:
    Rows(Rows&&) = default;
    Rows& operator=(Rows&&) = default;
    Rows(const Rows&) = delete;
    Rows& operator=(const Rows&) = delete;
    ~Rows();

    /// Moves to the next row, the first one included.
    bool Next();

    int Int(int column) const;
    std::int64_t Int64(int column) const;
    double Real(int column) const;
    /// A text or a blob; empty for null.
    std::string Bytes(int column) const;

private:
    friend class Database;
    struct Counts {
        std::int64_t scannedRows = 0;
        std::int64_t steps = 0;
    };
    Rows(sqlite3* connection, const char* sql, Counts* counts);

    template <class T>
    void Bind(const T& parameter) {
        if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
            BindNext(static_cast<std::int64_t>(parameter));
        } else {
            BindNext(parameter);
        }
    }
    void BindNext(std::int64_t number);
    void BindNext(double number);
    void BindNext(std::string_view text);
    void BindNext(Blob blob);
    void Check(int status) const;

    sqlite3* connection_;
    Counts* counts_;
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement_;
    int boundCount_ = 0;
};

/// An SQLite file. Statements are literals, and every value reaches them as a bound parameter.
class Database {
public:
    /// `schema` runs at every opening, so it creates only what does not exist. The file, what SQLite keeps beside it
    /// and the folders made for it are for their owner alone.
    Database(const std::filesystem::path& file, const char* schema);

    template <class... Parameters>
    Rows Query(const char* sql, const Parameters&... parameters) {
        Rows rows(connection_.get(), sql, &counts_);
        (rows.Bind(parameters), ...);
        return rows;
    }

    /// Returns the number of rows changed.
    template <class... Parameters>
    int Execute(const char* sql, const Parameters&... parameters) {
        Query(sql, parameters...).Next();
        return ChangedRowCount();
    }

    std::int64_t LastInsertedId() const;
    /// How many rows the statements so far have stepped over in scans of a whole table, which no index spared them.
    std::int64_t ScannedRows() const { return counts_.scannedRows; }
    /// How many steps SQLite's machine has taken in the statements so far: the work done, counted.
    std::int64_t Steps() const { return counts_.steps; }
    /// How many pages of the file have been read into memory so far, for want of them there.
    std::int64_t PagesRead() const;

private:
    friend class Transaction;
    int ChangedRowCount() const;

    std::unique_ptr<sqlite3, int (*)(sqlite3*)> connection_;
    Rows::Counts counts_;
};

/// Undoes everything done during its life unless it is committed.
class Transaction {
public:
    explicit Transaction(Database& database);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit();

private:
    Database& database_;
    bool committed_ = false;
};

}  // namespace localserver
