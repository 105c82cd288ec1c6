// Moving a shop between databases: every table row for row, the id counters,
// one transaction on the target, and the check that refuses a copy that differs.
#include <gtest/gtest.h>

#include "data/demo/demo_shop.h"
#include "data/location/database_location.h"
#include "data/transfer/shop_copy.h"
#include "db_test_util.h"
#include "support/database_dump.h"
#include "support/server_database.h"

namespace kq::data {
namespace {

namespace fs = std::filesystem;
using testing::exec;
using testing::number;
using testing::TempDir;

demo::DemoOptions cheap_demo() {
  demo::DemoOptions o;
  o.today = *DateTime::from_parts(2026, 12, 8);
  o.scale = 40;
  o.hash_password = [](std::string_view p) { return "test-hash:" + std::string(p); };
  return o;
}

std::unique_ptr<db::Connection> open_file(const fs::path& shop, bool create) {
  DatabaseLocation where;
  where.shop_file = shop;
  auto c = open_location(where, {.create = create, .company = "01"});
  EXPECT_TRUE(c) << c.error();
  return c ? std::move(*c) : nullptr;
}

std::string digests(const std::vector<CopiedTable>& tables) {
  std::string out;
  for (const CopiedTable& t : tables) out += t.table.qualified() + ": " + t.digest.describe() + "\n";
  return out;
}

class ShopCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    auto built = demo::build_demo_files(source_, cheap_demo(), false);
    ASSERT_TRUE(built) << built.error();
    // A counter ahead of the rows: the last card was deleted; its id must not come back after a move.
    auto raw = testing::open_raw(source_);
    exec(raw.get(), "DELETE FROM sysb13 WHERE id = (SELECT max(id) FROM sysb13)");
  }
  TempDir dir_;
  fs::path source_ = dir_ / "from" / "shop.db";
  fs::path target_ = dir_ / "to" / "shop.db";
};

TEST_F(ShopCopy, CarriesEveryTableRowForRowWithItsStoredTypesAndCounters) {
  {
    auto from = open_file(source_, false);
    auto to = open_file(target_, true);
    ASSERT_TRUE(from && to);
    auto copied = copy_shop(*from, *to, {});
    ASSERT_TRUE(copied) << copied.error();
    auto there = digest_shop(*to);
    ASSERT_TRUE(there) << there.error();
    EXPECT_EQ(digests(*copied), digests(*there));
    EXPECT_GT(copied->size(), 40u);
  }
  EXPECT_EQ(testing::dump_database(target_), testing::dump_database(source_));
  const std::string counters = "SELECT name || '=' || seq FROM sqlite_sequence ORDER BY name";
  EXPECT_EQ(testing::rows(testing::open_raw(target_).get(), counters),
            testing::rows(testing::open_raw(source_).get(), counters));
  EXPECT_LT(number(testing::open_raw(source_).get(), "SELECT max(id) FROM sysb13"),
            number(testing::open_raw(target_).get(), "SELECT seq FROM sqlite_sequence WHERE name = 'sysb13'"));
}

TEST_F(ShopCopy, RefusesAFullTargetAndKeepsNothingOfAFailedCopy) {
  {
    auto from = open_file(source_, false);
    auto to = open_file(target_, true);
    ASSERT_TRUE(copy_shop(*from, *to, {}));
  }
  // The shop goes on in the target; then a second copy is asked for.
  exec(testing::open_raw(target_).get(), "UPDATE svcb20c SET nhjje = nhjje + 1");
  const std::string before = testing::dump_database(target_);
  auto from = open_file(source_, false);
  auto to = open_file(target_, false);
  auto refused = copy_shop(*from, *to, {});
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().find("--replace"), std::string::npos) << refused.error();

  // With --replace, a failure on the last table of the club database rolls back every table before it.
  exec(testing::open_raw(target_).get(),
       "CREATE TRIGGER refuse BEFORE INSERT ON kq_club_club08 BEGIN SELECT RAISE(ABORT, 'disk is full'); END");
  to = open_file(target_, false);
  auto failed = copy_shop(*from, *to, {.replace = true, .table_done = {}});
  ASSERT_FALSE(failed);
  EXPECT_NE(failed.error().find("disk is full"), std::string::npos) << failed.error();
  to.reset();
  EXPECT_EQ(testing::dump_database(target_), before);
}

TEST_F(ShopCopy, TheDigestSeesAChangedValueAndNotTrailingBlanks) {
  auto before = digest_shop(*open_file(source_, false));
  ASSERT_TRUE(before) << before.error();
  auto raw = testing::open_raw(source_);
  exec(raw.get(), "UPDATE svcb20c SET cczymc = cczymc || '  ' WHERE rowid = (SELECT min(rowid) FROM svcb20c)");
  auto padded = digest_shop(*open_file(source_, false));
  ASSERT_TRUE(padded) << padded.error();
  EXPECT_EQ(digests(*padded), digests(*before));
  exec(raw.get(), "UPDATE sysb13 SET nbcjsje = nbcjsje + 0.01 WHERE rowid = (SELECT min(rowid) FROM sysb13)");
  auto changed = digest_shop(*open_file(source_, false));
  ASSERT_TRUE(changed) << changed.error();
  for (size_t i = 0; i < changed->size(); ++i) {
    const CopiedTable& t = (*changed)[i];
    EXPECT_EQ(t.digest == (*before)[i].digest, t.table.name != "sysb13") << t.table.qualified();
  }
}

std::unique_ptr<db::Connection> open_server(const testing::ServerDatabase& database, bool create) {
  auto where = server_location(database.conninfo());
  EXPECT_TRUE(where) << where.error();
  if (!where) return nullptr;
  auto c = open_location(*where, {.create = create, .company = "01"});
  EXPECT_TRUE(c) << c.error();
  return c ? std::move(*c) : nullptr;
}

// To the server and back: the shop file that comes back holds the same rows,
// stored alike, and the same id counters as the one that left.
TEST_F(ShopCopy, ThroughAServerAndBackNothingChanges) {
  KQ_NEED_SERVER();
  testing::ServerDatabase server;
  {
    auto from = open_file(source_, false);
    auto to = open_server(server, true);
    ASSERT_TRUE(from && to);
    auto there = copy_shop(*from, *to, {});
    ASSERT_TRUE(there) << there.error();
    auto back = open_file(target_, true);
    ASSERT_TRUE(back);
    auto returned = copy_shop(*to, *back, {});
    ASSERT_TRUE(returned) << returned.error();
    EXPECT_EQ(digests(*returned), digests(*there));
  }
  EXPECT_EQ(testing::dump_database(target_), testing::dump_database(source_));
  EXPECT_EQ(number(testing::open_raw(target_).get(), "SELECT seq FROM sqlite_sequence WHERE name = 'sysb13'"),
            number(testing::open_raw(source_).get(), "SELECT seq FROM sqlite_sequence WHERE name = 'sysb13'"));
}

// One writer for both backends: the demo written on the server holds what the
// demo files hold, table for table.
TEST_F(ShopCopy, TheDemoOnAServerHoldsTheRowsOfTheDemoFiles) {
  KQ_NEED_SERVER();
  testing::ServerDatabase server;
  auto on_server = open_server(server, true);
  ASSERT_TRUE(on_server);
  demo::DemoOptions o = cheap_demo();
  ASSERT_TRUE(demo::fill_demo(*on_server, o));
  const fs::path plain = dir_ / "plain" / "shop.db";
  ASSERT_TRUE(demo::build_demo_files(plain, o, false));
  auto server_tables = digest_shop(*on_server);
  ASSERT_TRUE(server_tables) << server_tables.error();
  auto file_tables = digest_shop(*open_file(plain, false));
  ASSERT_TRUE(file_tables) << file_tables.error();
  EXPECT_EQ(digests(*server_tables), digests(*file_tables));
}

TEST(DatabaseLocation, APasswordNeverComesFromTheCommandLine) {
  for (const char* with_password :
       {"postgresql://kq:secret@db1/shop", "postgres://kq:@db1:5432/shop", "postgresql://db1/shop?password=x",
        "postgresql://db1/shop?sslmode=require&password=x", "host=db1 password=secret", "host=db1 password = 'a b'",
        "dbname=shop password='it''s'"}) {
    auto r = server_location(with_password);
    ASSERT_FALSE(r) << with_password;
    EXPECT_NE(r.error().find(".pgpass"), std::string::npos) << r.error();
  }
  for (const char* fine : {"postgresql://kq@db1:5432/shop?sslmode=verify-full", "postgresql:///shop",
                           "service=shop", "host=db1 dbname=shop sslmode=verify-full",
                           "host=db1 application_name='password=x'", ""}) {
    auto r = server_location(fine);
    ASSERT_TRUE(r) << fine << ": " << r.error();
    EXPECT_EQ(server_connect_options(*r, "01").server, r->server) << fine;
  }
  EXPECT_FALSE(server_location("db1"));
  for (const char* file : {"shop.db", "/srv/kq/shop.db", "data/demo/shop.db"}) {
    auto r = parse_location(file);
    ASSERT_TRUE(r) << file;
    EXPECT_FALSE(r->is_server()) << file;
  }
  auto uri = parse_location("postgresql://kq@db1/shop");
  ASSERT_TRUE(uri);
  EXPECT_TRUE(uri->is_server());
}

}  // namespace
}  // namespace kq::data
