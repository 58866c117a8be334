#include "server/common/Database.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "tests/server/support/PgCluster.h"

namespace server {
namespace {

// Each case gets an empty database of one kind.
class DatabaseTest : public ::testing::TestWithParam<DbDialect> {
 protected:
  void SetUp() override {
    if (GetParam() == DbDialect::Sqlite) {
      char tmpl[] = "/tmp/dbtest-XXXXXX";
      dir = mkdtemp(tmpl);
      url = "sqlite:" + dir + "/test.db";
    } else {
      url = test::PgCluster::Shared().CreateDatabase();
    }
    db = Database::Open(url);
  }
  void TearDown() override {
    db.reset();
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }

  std::string dir, url;
  std::unique_ptr<Database> db;
};

const std::vector<Migration> kMigrations = {
    {1, "CREATE TABLE items (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL UNIQUE, n INTEGER);",
     "CREATE TABLE items (id BIGSERIAL PRIMARY KEY, name TEXT NOT NULL UNIQUE, n BIGINT);"},
    {2, "ALTER TABLE items ADD COLUMN note TEXT;", "ALTER TABLE items ADD COLUMN note TEXT;"},
};

TEST_P(DatabaseTest, MigratesOnceAndRecordsTheVersion) {
  EXPECT_EQ(db->Dialect(), GetParam());
  db->Migrate({kMigrations[0]});
  db->Migrate({kMigrations[0]});
  EXPECT_EQ(db->SchemaVersion(), 1);
  db->Migrate(kMigrations);  // a later start adds only the new step
  EXPECT_EQ(db->SchemaVersion(), 2);
  db.reset();
  db = Database::Open(url);
  db->Migrate(kMigrations);
  EXPECT_EQ(db->SchemaVersion(), 2);
  EXPECT_EQ(db->Query("SELECT COUNT(*) FROM schema_migrations")[0][0], "2");
}

TEST_P(DatabaseTest, InstancesStartingTogetherMigrateOnce) {
  std::vector<std::thread> starts;
  std::atomic<int> failures{0};
  for (int i = 0; i < 4; ++i) {
    starts.emplace_back([&] {
      try {
        Database::Open(url)->Migrate(kMigrations);
      } catch (const DbError&) {
        ++failures;
      }
    });
  }
  for (auto& t : starts) t.join();
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(db->SchemaVersion(), 2);
  EXPECT_EQ(db->Query("SELECT COUNT(*) FROM schema_migrations")[0][0], "2");
}

TEST_P(DatabaseTest, BindsParametersAsValues) {
  db->Migrate(kMigrations);
  const std::string hostile = "x'); DROP TABLE items; -- ?";
  EXPECT_EQ(db->Execute("INSERT INTO items (name, n, note) VALUES (?, ?, ?)", {hostile, int64_t{7}, nullptr}), 1);
  EXPECT_EQ(db->Execute("INSERT INTO items (name, n) VALUES (?, ?) ON CONFLICT DO NOTHING", {hostile, int64_t{8}}), 0);
  auto rows = db->Query("SELECT name, n, note, 'literal ?' FROM items WHERE name = ?", {hostile});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], hostile);
  EXPECT_EQ(rows[0][1], "7");
  EXPECT_EQ(rows[0][2], std::nullopt);
  EXPECT_EQ(rows[0][3], "literal ?");
  EXPECT_THROW(db->Query("SELECT n FROM items WHERE name = ?", {}), DbError);
  EXPECT_THROW(db->Execute("INSERT INTO nothing VALUES (1)"), DbError);
}

TEST_P(DatabaseTest, TransactionsCommitOrRollBack) {
  db->Migrate(kMigrations);
  {
    DbTransaction tx(*db);
    db->Execute("INSERT INTO items (name) VALUES (?)", {std::string("kept")});
    tx.Commit();
  }
  {
    DbTransaction tx(*db);
    db->Execute("INSERT INTO items (name) VALUES (?)", {std::string("dropped")});
  }
  try {
    DbTransaction tx(*db);
    db->Execute("INSERT INTO items (name) VALUES (?)", {std::string("also dropped")});
    db->Execute("INSERT INTO items (name) VALUES (?)", {std::string("kept")});  // unique violation
    tx.Commit();
  } catch (const DbError&) {
  }
  auto rows = db->Query("SELECT name FROM items ORDER BY name");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], "kept");
  EXPECT_TRUE(db->Ping());
}

TEST(PostgresDatabase, ReconnectsAfterItsConnectionWasDropped) {
  std::string url = test::PgCluster::Shared().CreateDatabase();
  auto db = Database::Open(url);
  auto admin = Database::Open(url);
  std::string pid = *db->Query("SELECT pg_backend_pid()")[0][0];
  admin->Query("SELECT pg_terminate_backend(?::int)", {int64_t{std::stoll(pid)}});
  EXPECT_THROW(db->Query("SELECT 1"), DbError);  // the statement that finds the connection gone
  EXPECT_TRUE(db->Ping());
  EXPECT_NE(*db->Query("SELECT pg_backend_pid()")[0][0], pid);
}

INSTANTIATE_TEST_SUITE_P(Backends, DatabaseTest, ::testing::Values(DbDialect::Sqlite, DbDialect::Postgres),
                         [](const auto& info) { return info.param == DbDialect::Sqlite ? "Sqlite" : "Postgres"; });

TEST(DatabaseOpen, RejectsUnknownUrlsAndHidesPasswords) {
  EXPECT_THROW(Database::Open("mysql://x"), DbError);
  EXPECT_THROW(Database::Open("sqlite:"), DbError);
  EXPECT_THROW(Database::Open("sqlite:/nonexistent/dir/x.db"), DbError);
  EXPECT_EQ(Database::RedactUrl("postgresql://u:secret@h:5/db"), "postgresql://u:***@h:5/db");
  EXPECT_EQ(Database::RedactUrl("postgresql://u@h/db"), "postgresql://u@h/db");
  // Every form a password can take; the ones libpq cannot read make it quote the text.
  for (std::string url : {"postgresql://u:Pw5ecret@127.0.0.1:1/db", "postgresql://u@127.0.0.1:1/db?password=Pw5ecret",
                          "postgresql://u@127.0.0.1:1/db?sslmode=disable&PASSWORD=Pw5ecret&x=1",
                          "postgresql://u:Pw5e%zzcret@127.0.0.1:1/db", "postgresql://u:Pw5e%41cret@127.0.0.1:1/db",
                          "postgresql://u@127.0.0.1:1/db?password=Pw5e%zzcret",
                          "host=127.0.0.1 port=1 password=Pw5ecret", "host=127.0.0.1 password = 'Pw5e cret' port=1"}) {
    SCOPED_TRACE(url);
    EXPECT_EQ(Database::RedactUrl(url).find("Pw5e"), std::string::npos) << Database::RedactUrl(url);
    try {
      Database::Open(url);
      ADD_FAILURE() << "opened";
    } catch (const DbError& e) {
      EXPECT_EQ(std::string(e.what()).find("Pw5e"), std::string::npos) << e.what();
      EXPECT_EQ(std::string(e.what()).find("cret"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace server
