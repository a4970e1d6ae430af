/*
 * Checks that a session survives being written and read, and that a damaged one is refused with a
 * message that says where. SessionText and ParseSession are run against each other on a session of
 * awkward values, then ParseSession alone gets valid texts with one thing changed, and finally
 * bytes that are no session. Refused content raises SessionError, while a path that cannot be read
 * as a file raises FileError. The expected messages are in Portuguese and are compared as bytes,
 * so this source must stay in UTF-8.
 */
#include "io/SessionFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <ostream>
#include <string>

#include "io/FileError.h"
#include "model/Params.h"
#include "tests/support/RowName.h"

namespace chua {
namespace {

// A session with every kind of setting and values that need all their digits.
Session FullSession() {
  Session s;
  s.circuit.R = 1.0L / 3.0L;
  // Neither this value nor the thirds have a finite binary expansion, so a text with too few
  // digits reads back as a neighbouring number.
  s.circuit.F = 0.45L + 26.0L * (0.3L / 47.0L);
  s.circuit.iL0 = -0.0L;
  // Far below the smallest double, so reading or writing through a double would turn it into zero.
  s.circuit.vC0 = 1e-4000L;
  s.circuit.ciclos = 12.5L;
  WindowSession compare{"compare", {}};
  compare.Set("open", "yes");
  WindowSession plane{"plane", {}};
  plane.Set("x", "R");
  plane.SetReal("xFrom", 1.25L);
  plane.SetReal("xTo", 2.0L / 3.0L);
  plane.SetCount("xCount", 17);
  plane.Set("y", "w");
  plane.SetCount("transient", 1000);
  plane.Set("measure", "lyapunov");
  plane.Set("method", "trapezoid");
  WindowSession section{"section", {}};
  section.SetReal("phase", 3.14159L);
  // The largest count a session may hold: one more, 2147483648, is refused in kBadRows.
  section.SetCount("samples", 2147483647);
  // The order matters, because the round trip compares windows by index and later reads the plane
  // as windows[1].
  s.windows = {compare, plane, section};
  return s;
}

// Equality alone takes -0 for +0, so the sign bit is compared as well; iL0 is -0 to test this. Two
// NaNs would count as different.
bool SameValue(long double a, long double b) {
  return a == b && std::signbit(a) == std::signbit(b);
}

TEST(SessionFileTest, ARoundTripGivesBackEveryValueAndSetting) {
  const Session original = FullSession();
  const std::string text = SessionText(original);
  // The format's line is 14 characters and its line end, 15 in all.
  EXPECT_EQ(text.substr(0, 15), "chua-session 1\n");
  const Session back = ParseSession(text);
  for (const ParamInfo& p : kParams)
    EXPECT_TRUE(SameValue(back.circuit.*p.member, original.circuit.*p.member)) << p.name;
  ASSERT_EQ(back.windows.size(), original.windows.size());
  for (std::size_t i = 0; i < back.windows.size(); ++i) {
    SCOPED_TRACE(original.windows[i].name);
    EXPECT_EQ(back.windows[i].name, original.windows[i].name);
    // This walks the original's settings and so would miss a setting that the parser added. The
    // comparison of the two texts at the end of the test covers that.
    for (const auto& [key, value] : original.windows[i].settings)
      EXPECT_EQ(back.windows[i].Text(key), value) << key;
  }
  EXPECT_EQ(back.windows[1].Real("xTo"), 2.0L / 3.0L);
  EXPECT_EQ(back.windows[1].Count("xCount"), 17u);
  // A setting that was never written comes back as absent, not as zero or an empty text.
  EXPECT_EQ(back.windows[1].Text("yFrom"), std::nullopt);
  EXPECT_EQ(SessionText(back), text);
}

TEST(SessionFileTest, CommentsBlankLinesAndCarriageReturnsAreRead) {
  std::string text;
  for (char c : SessionText(Session{})) {
    // Each line end grows into three: "a\n" becomes "a\r\n", an empty "\r\n" and "# a note\r\n".
    // The loop's own '\n' closes the note, so the piece added here stops at its carriage return.
    if (c == '\n') text += "\r\n\r\n# a note\r";
    text += c;
  }
  text += "diagram.count=5\r\n";
  const Session s = ParseSession(text);
  EXPECT_EQ(s.circuit.C, 0.37L);
  ASSERT_EQ(s.windows.size(), 1u);
  EXPECT_EQ(s.windows[0].Count("count"), 5u);
}

// A text that a valid session's lines are replaced by or added to, and the message it gives.
struct BadRow {
  const char* name;
  friend void PrintTo(const BadRow& r, std::ostream* os) { *os << r.name; }
  const char* first;  // the first line instead of the format's, or null
  const char* added;  // a line added after the valid ones
  const char* message;
};

const BadRow kBadRows[] = {
    {"OtherFormat", "chua-circuit 1", "",
     "Não é um arquivo de sessão: a primeira linha deve ser \"chua-session 1\""},
    {"NoVersion", "chua-session", "",
     "Não é um arquivo de sessão: a primeira linha deve ser \"chua-session 1\""},
    {"LaterVersion", "chua-session 2", "",
     "Versão de sessão não suportada: \"2\" (este programa lê a 1)"},
    {"VersionWithJunk", "chua-session 1x", "",
     "Versão de sessão não suportada: \"1x\" (este programa lê a 1)"},
    {"NoEquals", nullptr, "plane.open", "Sessão inválida, linha 18: falta \"=\" em \"plane.open\""},
    {"UnknownKey", nullptr, "colour=red",
     "Sessão inválida, linha 18: chave desconhecida \"colour\""},
    {"UnknownValue", nullptr, "circuit.Q=1",
     "Sessão inválida, linha 18: chave desconhecida \"circuit.Q\""},
    {"UnknownWindow", nullptr, "graph.open=yes",
     "Sessão inválida, linha 18: chave desconhecida \"graph.open\""},
    {"UnknownSetting", nullptr, "plane.zoom=2",
     "Sessão inválida, linha 18: chave desconhecida \"plane.zoom\""},
    {"RepeatedKey", nullptr, "circuit.L=2",
     "Sessão inválida, linha 18: chave repetida \"circuit.L\""},
    {"NotANumber", nullptr, "section.phase=abc",
     "Sessão inválida, linha 18: valor inválido \"section.phase=abc\""},
    {"NaN", nullptr, "section.phase=nan",
     "Sessão inválida, linha 18: valor inválido \"section.phase=nan\""},
    {"Overflow", nullptr, "section.phase=1e5000",
     "Sessão inválida, linha 18: valor inválido \"section.phase=1e5000\""},
    {"LeadingBlank", nullptr, "section.phase= 1",
     "Sessão inválida, linha 18: valor inválido \"section.phase= 1\""},
    {"NegativeCount", nullptr, "diagram.count=-1",
     "Sessão inválida, linha 18: valor inválido \"diagram.count=-1\""},
    {"CountBeyondAField", nullptr, "diagram.count=2147483648",
     "Sessão inválida, linha 18: valor inválido \"diagram.count=2147483648\""},
    {"FractionalCount", nullptr, "diagram.count=2.5",
     "Sessão inválida, linha 18: valor inválido \"diagram.count=2.5\""},
    {"UnknownMethod", nullptr, "section.method=rk4",
     "Sessão inválida, linha 18: valor inválido \"section.method=rk4\""},
    {"SweptRunSetting", nullptr, "plane.x=pontos",
     "Sessão inválida, linha 18: valor inválido \"plane.x=pontos\""},
    {"OpenNo", nullptr, "compare.open=no",
     "Sessão inválida, linha 18: valor inválido \"compare.open=no\""},
    {"LongLineCut", nullptr, "section.method=exactexactexactexactexactexactexactexactexact",
     "Sessão inválida, linha 18: valor inválido "
     "\"section.method=exactexactexactexactexact…\""},
    // 39 ASCII bytes, then "é": the cut falls inside it and moves before it.
    {"CutBeforeACharacter", nullptr, "section.method=exactexactexactexactexacé",
     "Sessão inválida, linha 18: valor inválido "
     "\"section.method=exactexactexactexactexac…\""},
};

class SessionErrorTest : public testing::TestWithParam<BadRow> {};

TEST_P(SessionErrorTest, IsRefusedWithItsLine) {
  std::string text = SessionText(Session{});
  // The remainder starts at the old line end, not after it, so the replacement needs none of its
  // own and the line count stays the same.
  if (GetParam().first) text = GetParam().first + text.substr(text.find('\n'));
  text += GetParam().added;
  text += "\n";
  try {
    ParseSession(text);
    ADD_FAILURE() << "accepted";
  } catch (const SessionError& e) {
    EXPECT_STREQ(e.what(), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, SessionErrorTest, testing::ValuesIn(kBadRows), test::RowName);

// Bytes that are no session at all.
struct HostileRow {
  const char* name;
  friend void PrintTo(const HostileRow& r, std::ostream* os) { *os << r.name; }
  // A std::string and not a pointer, because some rows hold NUL bytes, at which a C string would
  // end.
  std::string bytes;
  const char* message;
};

// The literals are split because an escape takes in the digits after it: "\x7fE" would read E as a
// hexadecimal digit, and "\05" is a single character. The explicit lengths keep the NULs. The last
// row is 15 bytes of format and 65536 of filling, so it exceeds 64 KiB by the first line alone.
const HostileRow kHostileRows[] = {
    {"Empty", "", "Não é um arquivo de sessão: o arquivo está vazio"},
    {"Binary",
     std::string("\x7f"
                 "ELF\x02\x01\x01\0\0\0",
                 10),
     "Não é um arquivo de sessão: a primeira linha deve ser \"chua-session 1\""},
    {"NulInAValue",
     std::string("chua-session 1\ncircuit.L=1\0"
                 "5\n",
                 28),
     "Sessão inválida, linha 2: valor inválido \"circuit.L=1"},
    {"OnlyTheFormat", "chua-session 1\n", "Sessão inválida: falta o valor \"circuit.L\""},
    {"TooLarge", "chua-session 1\n" + std::string(64 * 1024, '#'),
     "Arquivo de sessão grande demais (mais de 64 KiB)"},
};

class SessionHostileTest : public testing::TestWithParam<HostileRow> {};

TEST_P(SessionHostileTest, IsRefusedWithoutHarm) {
  try {
    ParseSession(GetParam().bytes);
    ADD_FAILURE() << "accepted";
  } catch (const SessionError& e) {
    // Compared as a prefix, since what() is read as a C string: a NUL quoted from the input ends
    // it before the closing quotation mark.
    EXPECT_EQ(std::string(e.what()).substr(0, std::string(GetParam().message).size()),
              GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(Bytes, SessionHostileTest, testing::ValuesIn(kHostileRows), test::RowName);

TEST(SessionFileTest, AFolderIsRefusedUnopened) {
  // The system's temporary folder already exists, so the test has nothing to create or remove.
  const std::string folder = std::filesystem::temp_directory_path().string();
  try {
    ReadSessionFile(folder);
    ADD_FAILURE() << "read";
  } catch (const FileError& e) {
    EXPECT_STREQ(e.what(), kIsFolderMessage);
  }
}

TEST(SessionFileTest, EveryWindowListsOpenFirst) {
  for (const WindowSchema& w : SessionWindows()) {
    // Must stop the test, because front() of an empty list is undefined.
    ASSERT_FALSE(w.keys.empty()) << w.name;
    EXPECT_EQ(w.keys.front().name, "open") << w.name;
  }
}

}  // namespace
}  // namespace chua
