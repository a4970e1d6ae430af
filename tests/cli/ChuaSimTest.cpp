/*
 * Runs chua-sim through RunSim and compares its exit status, standard output and standard error
 * with what is expected. The expected text comes from reference files in CHUA_TEST_DATA_DIR or
 * from strings written here, while eigenvalues, equilibria and exact states are worked out again
 * with 128-bit arithmetic. Lines cuts the output into rows, and several tests then address the
 * rows by index, so a line added to or moved within what info prints means changing those indices
 * as well. The case tables are constant, and no test depends on another having run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "model/TimeBase.h"
#include "tests/exact/ExactReference.h"
#include "tests/support/RowName.h"
#include "tests/support/RunSim.h"

namespace {

using chua::test::RunSim;
using Result = chua::test::SimResult;

// A file that cannot be opened gives an empty string, not an error, so a wrong name shows up in
// PrintsTheReferenceRun as a mismatch with the whole output.
std::string ReadData(const std::string& name) {
  std::ifstream in(std::string(CHUA_TEST_DATA_DIR) + "/" + name);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The newline that ends the text adds no empty last element: "a\nb\n" and "a\nb" both give two
// lines, and empty text gives none. Tests that care about the final newline must compare the raw
// text.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(ChuaSim, InfoPrintsTheReferenceItemsAndTheCosine) {
  const Result r = RunSim("info");
  EXPECT_EQ(r.status, 0);
  std::vector<std::string> want = Lines(ReadData("info-default.txt"));
  // The reference file does not hold this line. Index 21 puts it right after steps_trapezoid,
  // which is at index 20; the file must have at least 21 lines for the position to exist.
  want.insert(want.begin() + 21, "cosine correctly-rounded");
  // The exact solution's piece lines follow (checked below).
  const std::vector<std::string> got = Lines(r.out);
  // Stops the test here if the output is too short, because the range built next would otherwise
  // run past the end of got.
  ASSERT_GE(got.size(), want.size());
  EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + want.size()), want);
}

// A piece's eigenvalues and equilibrium from MPFR at 128 bits: the roots of
// λ² − trace·λ + det, and the solution of A·x + (0, b) = 0.
struct PieceReference {
  // For real roots, index 0 holds the larger and both im stay 0. For a complex pair, index 0 has
  // the positive imaginary part.
  long double re[2], im[2];
  // Whether the solution lies inside the piece whose equations gave it; iL and vC are filled in
  // either case.
  bool hasEquilibrium;
  long double iL, vC;
};

// Pieces are numbered 0 for vC below -E1, 1 for the middle and 2 for vC above E1. L, C and the
// determinant must not be zero, since all three are divisors. With L=1, C=0.37, R=1.85, m1=0.7,
// m2=0.4 and E1=1, piece 0 has det ≈ 0.703 and b ≈ -0.811, so vC ≈ -2.13: beyond -E1, hence a real
// equilibrium of that piece.
PieceReference ReferencePiece(long double L, long double C, long double R, long double m1,
                              long double m2, long double E1, int piece) {
  using chua::test::Mp;
  // Each value becomes an Mp before it is divided; dividing first would round the quotient to long
  // double and lose the extra bits.
  const Mp a00 = Mp(-R) / Mp(L), a01 = Mp(-1.0L) / Mp(L), a10 = Mp(1.0L) / Mp(C);
  const Mp a11 = Mp(piece == 1 ? m1 : m2) / Mp(C);
  // The constant that makes the outer line meet the middle one at vC = -E1: m2·(-E1) + (m2 -
  // m1)·E1 = -m1·E1. At +E1 the same condition needs the opposite sign, which is why piece 2
  // negates it.
  const Mp outer = ((Mp(m2) - Mp(m1)) * Mp(E1)) / Mp(C);
  const Mp b = piece == 0 ? outer : piece == 2 ? Mp(0.0L) - outer : Mp(0.0L);
  // With half the trace, the roots are half ± sqrt(half² - det), so no factors of 4 and 2 are
  // needed.
  const Mp half = (a00 + a11) * Mp(0.5L);
  const Mp det = a00 * a11 - a01 * a10;
  const Mp disc = half * half - det;
  Mp root;
  // The square root of a negative number would be NaN, so the size is taken first and the sign of
  // disc decides below whether root is a real or an imaginary offset.
  mpfr_abs(root.get(), disc.get(), MPFR_RNDN);
  mpfr_sqrt(root.get(), root.get(), MPFR_RNDN);
  PieceReference r{};
  // A zero disc belongs here: both roots equal half, and the imaginary parts keep the zeros from
  // the initialisation.
  if (disc.sign() >= 0) {
    r.re[0] = (half + root).ld();
    r.re[1] = (half - root).ld();
  } else {
    r.re[0] = r.re[1] = half.ld();
    r.im[0] = root.ld();
    r.im[1] = -root.ld();
  }
  // Cramer's rule for A·x = (0, -b). Subtracting from zero serves as the negation.
  const Mp iL = (a01 * b) / det, vC = (Mp(0.0L) - a00 * b) / det;
  r.iL = iL.ld();
  r.vC = vC.ld();
  // A solution exactly on |vC| = E1 counts as central, so a boundary point belongs to one piece
  // only.
  const bool central = !(E1 < std::fabs(r.vC));
  r.hasEquilibrium = (central ? 1 : r.vC > 0 ? 2 : 0) == piece;
  return r;
}

struct SpectrumCase {
  const char* name;
  const char* args;
  // Must agree with the m2 that args leads to, because the reference is computed from this field
  // and not from the program's output.
  long double m2;
  // Stated by hand as a check on ReferencePiece itself. For m2=0.9 the lower piece gives vC ≈
  // -0.56, which is inside the middle region, so the expected value is false.
  bool outerEquilibria;
  // GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
  // raw bytes of the struct.
  friend void PrintTo(const SpectrumCase& c, std::ostream* os) { *os << c.name; }
};

constexpr SpectrumCase kSpectrumCases[] = {
    {"Default", "info", 0.4L, true},
    // The outer pieces' equilibria fall inside |vC| <= E1: no line for them.
    {"SteepOuterSlope", "info --set m2=0.9", 0.9L, false},
};

class ChuaSimSpectrumTest : public testing::TestWithParam<SpectrumCase> {};

TEST_P(ChuaSimSpectrumTest, InfoEndsWithEachPiecesEigenvaluesAndEquilibrium) {
  const Result r = RunSim(GetParam().args);
  ASSERT_EQ(r.status, 0);
  const std::vector<std::string> lines = Lines(r.out);
  // The lines before the first piece are skipped by looking for its first label, not by a count,
  // so this test does not depend on how many there are.
  std::size_t at = 0;
  while (at < lines.size() && lines[at].rfind("Lower eigenvalue1_re ", 0) != 0) ++at;
  ASSERT_LT(at, lines.size());
  const char* pieces[] = {"Lower", "Central", "Upper"};
  for (int piece = 0; piece < 3; ++piece) {
    // Only m2 varies between the cases; the other numbers repeat the program's default L, C, R, m1
    // and E1 and must change with them.
    const PieceReference ref = ReferencePiece(1, 0.37L, 1.85L, 0.7L, GetParam().m2, 1, piece);
    EXPECT_EQ(ref.hasEquilibrium, piece == 1 || GetParam().outerEquilibria);
    std::vector<std::pair<std::string, long double>> want = {{"eigenvalue1_re", ref.re[0]},
                                                             {"eigenvalue1_im", ref.im[0]},
                                                             {"eigenvalue2_re", ref.re[1]},
                                                             {"eigenvalue2_im", ref.im[1]}};
    // A piece without an equilibrium prints four lines and one with it six. That makes 18 lines
    // for Default and 14 for SteepOuterSlope.
    if (ref.hasEquilibrium)
      want.insert(want.end(), {{"equilibrium_iL", ref.iL}, {"equilibrium_vC", ref.vC}});
    for (const auto& [name, value] : want) {
      ASSERT_LT(at, lines.size());
      const std::string prefix = std::string(pieces[piece]) + " " + name + " ";
      // Has to stop the test on a mismatch: the number is read from prefix.size() onwards, which
      // could lie past the end of a shorter line.
      ASSERT_EQ(lines[at].substr(0, prefix.size()), prefix) << lines[at];
      const long double printed = std::strtold(lines[at].c_str() + prefix.size(), nullptr);
      EXPECT_NEAR(printed, value, 1e-18L) << lines[at];
      ++at;
    }
  }
  // Nothing may follow the last piece.
  EXPECT_EQ(at, lines.size());
}

// The case's name becomes part of the test's name, so it must be unique in its table and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, ChuaSimSpectrumTest, testing::ValuesIn(kSpectrumCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct RunCase {
  const char* name;
  const char* args;
  const char* reference;
  friend void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }
};

constexpr RunCase kRunCases[] = {
    {"Euler", "run --every 1000", "euler-default-every-1000.csv"},
    {"Trapezoid", "run --method trapezoid --every 100", "trapezoid-default-every-100.csv"},
};

class ChuaSimRunTest : public testing::TestWithParam<RunCase> {};

TEST_P(ChuaSimRunTest, PrintsTheReferenceRun) {
  const Result r = RunSim(GetParam().args);
  EXPECT_EQ(r.status, 0);
  // Compares the raw text, so every digit, the row order and the final newline count.
  EXPECT_EQ(r.out, ReadData(GetParam().reference));
  EXPECT_EQ(r.err, "");
}

INSTANTIATE_TEST_SUITE_P(StartUp, ChuaSimRunTest, testing::ValuesIn(kRunCases),
                         chua::test::RowName);

TEST(ChuaSim, AFailedRunKeepsItsRowsAndPrintsTheLastStateDelivered) {
  // The Euler run with C = 0 fails in its first step: only the initial state stands.
  Result r = RunSim("run --set C=0 --every 1000");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "step,t,iL,vC,vin\n0,0,0,1,0.600000000000000000022\n");
  EXPECT_EQ(r.err, "chua-sim: Floating point division by zero\n");

  // An unstable run: the last row is the last state before the overflow, printed although
  // --every skips it.
  r = RunSim("run --set pontos=1.5 --set ciclos=20000 --every 1000000");
  EXPECT_EQ(r.status, 1);
  const std::vector<std::string> rows = Lines(r.out);
  // Header, step 0 and the last state. At about 20000·(1.5 - 1) + 1 = 10001 steps, even a complete
  // run would not reach the next multiple of 1000000, so the third row can only be the final one.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1].rfind("0,", 0), 0u);
  EXPECT_EQ(r.err, "chua-sim: Floating point overflow\n");
}

// The exact method's rows: the Euler grid's times k·dt, the CSV of the other methods, the
// states within 1e-15 of the 128-bit reference, the last row the first beyond tmax.
TEST(ChuaSim, ExactRunPrintsTheTrueStatesOnTheEulerGrid) {
  const Result r = RunSim("run --method exact --set ciclos=2 --every 500");
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  const std::vector<std::string> rows = Lines(r.out);
  ASSERT_GT(rows.size(), 2u);
  EXPECT_EQ(rows[0], "step,t,iL,vC,vin");
  EXPECT_EQ(rows[1], "0,0,0,1,0.600000000000000000022");
  chua::CircuitParams p;
  p.ciclos = 2;
  const chua::TimeBase tb = chua::MakeTimeBase(p, p.pontos);
  chua::test::ReferenceSolution reference(p);
  // Declared outside the loop because the checks after it need the step and time of the last row.
  std::uint64_t step = 0;
  long double t = 0;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    std::stringstream fields(rows[i]);
    std::string text[5];
    for (std::string& f : text) std::getline(fields, f, ',');
    step = std::stoull(text[0]);
    t = std::strtold(text[1].c_str(), nullptr);
    // The last row is printed whatever its step number, so it alone is excused from being a
    // multiple of 500.
    EXPECT_EQ(step % 500 == 0 || i + 1 == rows.size(), true) << rows[i];
    // Exact equality on purpose: the time must be the product k·dt, rounded once. A time built by
    // adding dt repeatedly would drift from it in the last bits.
    EXPECT_EQ(t, static_cast<long double>(step) * tb.dt) << rows[i];
    const auto [iL, vC] = reference.At(t);
    EXPECT_NEAR(std::strtold(text[2].c_str(), nullptr), iL, 1e-15L) << rows[i];
    EXPECT_NEAR(std::strtold(text[3].c_str(), nullptr), vC, 1e-15L) << rows[i];
  }
  // Together these two checks pin the end of the run: the last step lies beyond tmax and the step
  // before it does not.
  EXPECT_GT(t, tb.tmax);
  EXPECT_LE(static_cast<long double>(step - 1) * tb.dt, tb.tmax);
}

struct RefusalCase {
  const char* name;
  const char* args;
  int status;
  const char* message;
  friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
};

// Status 2 goes with a command line that is refused, status 1 with values that are accepted but
// make the computation fail or never end.
constexpr RefusalCase kRefusals[] = {
    {"CommaDecimal", "run --set L=1,5", 2, "chua-sim: '1,5' is not a valid number\n"},
    {"UnknownName", "run --set Q=1", 2, "chua-sim: unknown parameter 'Q'\n"},
    {"UnknownOption", "run --fast", 2, "chua-sim: unknown option '--fast'\n"},
    {"BadMethod", "run --method rk4", 2,
     "chua-sim: --method takes euler, trapezoid or exact, not 'rk4'\n"},
    {"ZeroEvery", "run --every 0", 2,
     "chua-sim: --every takes a whole number of at least 1, not '0'\n"},
    {"ZeroFrequency", "run --set w=0", 1, "chua-sim: Floating point division by zero\n"},
    {"ExactZeroInductance", "run --method exact --set L=0", 1,
     "chua-sim: Floating point division by zero\n"},
    {"ExactZeroCapacitance", "run --method exact --set C=0", 1,
     "chua-sim: Floating point division by zero\n"},
    {"ExactRunaway", "run --method exact --set R=-1000 --every 100000", 1,
     "chua-sim: Floating point overflow\n"},
    {"NeverEnds", "run --set pontos=0.5", 1,
     "chua-sim: the time step dt does not carry the time to the end of the run: the run would "
     "never end (check w, ciclos and pontos or pct)\n"},
};

class ChuaSimRefusalTest : public testing::TestWithParam<RefusalCase> {};

// Standard output is not compared, because a run that fails midway keeps the rows already written.
TEST_P(ChuaSimRefusalTest, NamesTheFaultAndExitsWithItsStatus) {
  const Result r = RunSim(GetParam().args);
  EXPECT_EQ(r.status, GetParam().status);
  EXPECT_EQ(r.err, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChuaSimRefusalTest, testing::ValuesIn(kRefusals),
                         chua::test::RowName);

// The user's text in a message is quoted with its control characters escaped: the message
// stays one line and sends the terminal no control sequence.
struct QuotingCase {
  const char* name;
  // A list, so that each element reaches the program as one argument even when it holds a newline
  // or an escape character.
  std::vector<std::string> args;
  const char* message;
};

// Each control byte appears in the message as a backslash, an x and two upper-case hex digits: the
// newline, byte 10, becomes the four characters \x0A. Not constexpr, because the vectors allocate
// memory.
const QuotingCase kQuotingCases[] = {
    {"NewlineInAnArgument",
     {"run", "ida\001\nx"},
     "chua-sim: unexpected argument 'ida\\x01\\x0Ax'\n"},
    {"NewlineInAValue", {"run", "--set", "L=1\n2"}, "chua-sim: '1\\x0A2' is not a valid number\n"},
    {"EscapeInAnOption", {"run", "--\033[2J"}, "chua-sim: unknown option '--\\x1B[2J'\n"},
    {"NewlineInACommand", {"ru\nn"}, "chua-sim: unknown command 'ru\\x0An'\n"},
    {"NewlineInAnAnalysisOption", {"section", "--x\ny"}, "chua-sim: unknown option '--x\\x0Ay'\n"},
    {"EscapeInAnAnalysisValue",
     {"plane", "--x", "F", "0", "1", "2", "--y", "w", "1", "2", "2", "--measure", "\033[31m"},
     "chua-sim: --measure takes period or lyapunov, not '\\x1B[31m'\n"},
};

class ChuaSimQuotingTest : public testing::TestWithParam<QuotingCase> {};

TEST_P(ChuaSimQuotingTest, EscapesControlCharactersInTheMessage) {
  const Result r = RunSim(GetParam().args);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, GetParam().message);
  EXPECT_EQ(r.out, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, ChuaSimQuotingTest, testing::ValuesIn(kQuotingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ChuaSim, ParsesValuesAsTheNumericField) {
  // The three forms are an exponent, a missing leading zero, and a sign and point without digits.
  // The last reads as zero and keeps its sign, hence "-0".
  const Result r = RunSim("info --set L=3.7e-1 --set C=.5 --set R=-.");
  EXPECT_EQ(r.status, 0);
  const std::vector<std::string> lines = Lines(r.out);
  EXPECT_EQ(lines[0], "L 0.370000000000000000004");
  EXPECT_EQ(lines[1], "C 0.5");
  EXPECT_EQ(lines[2], "R -0");
}

// pct sets only the trapezoid step, so the Euler count is still a number. Info reports the endless
// run as "never" and succeeds, where run refuses such a case with status 1.
TEST(ChuaSim, InfoSaysWhenARunNeverEnds) {
  const Result r = RunSim("info --set pct=0.5");
  EXPECT_EQ(r.status, 0);
  const std::vector<std::string> lines = Lines(r.out);
  EXPECT_EQ(lines[18], "steps_euler 999900");
  EXPECT_EQ(lines[20], "steps_trapezoid never");
}

// The count is computed, not stepped: a thousand million cycles (ten million million Euler
// steps) answer at once, near the nominal ciclos·(points − 1) + 1 that the rounding of the
// accumulated time moves by far less than a millionth. (The CTest command
// InfoAnswersAtOnceForAnyCiclos times the same call.)
TEST(ChuaSim, InfoCountsTheStepsOfAThousandMillionCycles) {
  const Result r = RunSim("info --set ciclos=1e9");
  ASSERT_EQ(r.status, 0);
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines[18].rfind("steps_euler ", 0), 0u);
  ASSERT_EQ(lines[20].rfind("steps_trapezoid ", 0), 0u);
  // 12 and 16 are the lengths of the labels "steps_euler " and "steps_trapezoid ", whose presence
  // was asserted just above.
  const double euler = std::stod(lines[18].substr(12));
  const double trapezoid = std::stod(lines[20].substr(16));
  // The tolerance is 9999000 steps in about 10^13, and 999000 in about 10^12 for the trapezoid.
  // Counts of this size are still exact in a double.
  EXPECT_NEAR(euler, 1e9 * 9999 + 1, 1e-6 * 1e9 * 9999);
  EXPECT_NEAR(trapezoid, 1e9 * 999 + 1, 1e-6 * 1e9 * 999);
}

}  // namespace

namespace {

TEST(ChuaSim, HeaderLinesComeBeforeTheSameCsv) {
  const Result plain = RunSim("run --method trapezoid --set ciclos=2 --every 50");
  const Result headed = RunSim("run --method trapezoid --set ciclos=2 --every 50 --header");
  EXPECT_EQ(headed.status, 0);
  const std::vector<std::string> lines = Lines(headed.out);
  ASSERT_GT(lines.size(), 17u);
  EXPECT_EQ(lines[0], "# L 1");
  EXPECT_EQ(lines[12], "# ciclos 2");
  EXPECT_EQ(lines[15], "# method trapezoid");
  EXPECT_EQ(lines[16], "# every 50");
  // What follows the comment lines is the run as written without them.
  EXPECT_EQ(headed.out.substr(headed.out.find("step,")), plain.out);
}

}  // namespace
