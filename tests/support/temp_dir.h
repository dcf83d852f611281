#ifndef RINGCONF_TESTS_TEMP_DIR_H
#define RINGCONF_TESTS_TEMP_DIR_H

#include <string>

namespace testing_support {

// A fresh folder for one test's fixture files, removed with everything in it
// when the object goes away.
class Temp_dir {
public:
    Temp_dir();
    ~Temp_dir();
    Temp_dir(const Temp_dir&) = delete;
    Temp_dir& operator=(const Temp_dir&) = delete;

    const std::string& path() const { return root; }
    // Full path of a name inside the folder.
    std::string file(const std::string& name) const;
    // Writes the bytes to a file in the folder (sub-folders are created) and
    // returns its full path.
    std::string write(const std::string& name, const std::string& content) const;
    // Creates a sub-folder and returns its full path.
    std::string make_dir(const std::string& name) const;

private:
    std::string root;
};

// The whole content of a file.
std::string read_file(const std::string& path);

}  // namespace testing_support

#endif
