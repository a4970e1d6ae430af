#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <gtest/gtest.h>

#include <source_location>
#include <stdexcept>
#include <string>

namespace chua::test {

// What a test that looks for an object which is not there throws, to stop at once.
struct MissingChild : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The one object of type T named `name` among the descendants of `parent`, as a test finds a
// window's control. When there is none, or more than one, the test fails at the caller's line
// and stops.
template <class T>
T* Child(const QObject& parent, const char* name,
         std::source_location where = std::source_location::current()) {
  const QList<T*> found = parent.findChildren<T*>(QString::fromLatin1(name));
  if (found.size() == 1) return found.front();
  const std::string message = std::to_string(found.size()) + " objects of type " +
                              T::staticMetaObject.className() + " named \"" + name + "\" in " +
                              parent.objectName().toStdString() + ", not one";
  ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << message;
  throw MissingChild(message);
}

}  // namespace chua::test
