// The carrier of the shared precompiled headers (cmake/Driveschool.cmake): nothing of its own.
