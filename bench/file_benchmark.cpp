// A whole-file read through the file finder against a bare read() of the same
// file: the finder's own cost is the path lookup and the string it fills.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "BenchReport.h"
#include "engine/assets/FileUtils.h"
#include "engine/testing/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;

// About the size of the largest atlas picture the app loads.
constexpr size_t kFileBytes = 15'700'000;

// A file of random bytes in a temporary folder, removed at the end.
class LargeFile {
  public:
    LargeFile() {
        path_ = (fs::path(folder_) / "atlas.png").string();
        std::mt19937 random(7);
        std::string bytes(kFileBytes, '\0');
        for (char& c : bytes)
            c = static_cast<char>(random());
        std::ofstream(path_, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    const std::string& path() const { return path_; }
    const std::string& folder() const { return folder_; }

  private:
    engine::testing::TemporaryFolder temporary_{"file-benchmark"};
    std::string folder_ = temporary_.path().string();
    std::string path_;
};

const LargeFile& largeFile() {
    static LargeFile file;
    return file;
}

void WholeFileThroughFileUtils(benchmark::State& state) {
    auto& files = engine::FileUtils::instance();
    files.reset();
    files.setAssetRoot(largeFile().folder());
    for (auto _ : state) {
        std::string bytes = files.getDataFromFile("atlas.png");
        benchmark::DoNotOptimize(bytes.data());
    }
    files.reset();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileBytes));
}

// open, fstat, one read into a fresh buffer, close: the least a whole read
// can cost.
void WholeFileRawRead(benchmark::State& state) {
    const std::string& path = largeFile().path();
    for (auto _ : state) {
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat status {};
        ::fstat(fd, &status);
        auto size = static_cast<size_t>(status.st_size);
        std::unique_ptr<char[]> buffer(new char[size]);
        ssize_t got = ::read(fd, buffer.get(), size);
        ::close(fd);
        benchmark::DoNotOptimize(got);
        benchmark::DoNotOptimize(buffer.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileBytes));
}

}  // namespace

BENCHMARK(WholeFileThroughFileUtils)->Unit(benchmark::kMillisecond);
BENCHMARK(WholeFileRawRead)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    tandorel::bench::BenchReport report;
    report.addRatio("WholeFileThroughFileUtils", "WholeFileRawRead");
    return tandorel::bench::runWithReport(argc, argv, report);
}
