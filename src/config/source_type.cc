/*
 * Maps the optional file name to a parser source type, turning each path error into a generic
 * error record with its fixed message.
 */
#include "config/source_type.h"

namespace jsxc::config {

Result<syntax::SourceType> source_type_for_filename(const std::optional<std::string>& filename) {
  if (!filename) return syntax::SourceType::tsx();
  syntax::SourceTypeForPath found = syntax::source_type_for_path(*filename);
  switch (found.error) {
    case syntax::PathError::None:
      return found.type;
    case syntax::PathError::InvalidName:
      return ErrorRecord::generic(std::string(kInvalidFileNameMessage));
    case syntax::PathError::InvalidExtension:
      return ErrorRecord::generic(std::string(kInvalidFileExtensionMessage));
  }
  // Reached only when `error` matches no case above.
  return ErrorRecord::generic(std::string(kInvalidFileNameMessage));
}

}  // namespace jsxc::config
