# The libraries that stay the system's: the base that every Linux desktop
# has, and that a private copy would break rather than replace. Everything
# else that the program and its plugins load comes along in lib/.
# Each entry is a regular expression over a library's file name (its soname),
# with the reason it stays outside. README.md's "Installing a release" names
# the Debian packages that hold them; the bare-system test installs exactly
# those and checks that nothing else is loaded from outside the folder.
#
# What a system-side library itself loads is the system's business: the
# bundle does not follow it (fontconfig's expat, the GL drivers' libdrm, ...).

set(VORVIK_SYSTEM_LIBRARIES
  # glibc and its parts: the dynamic loader must be the one the kernel
  # starts, and the C library is tied to it, release by release.
  "^ld-linux.*\\.so"
  "^linux-vdso\\.so"
  "^lib(c|m|dl|pthread|rt|resolv|util|anl|nsl|mvec|BrokenLocale)\\.so"
  "^libnss_.*\\.so"
  "^libthread_db\\.so"
  # The compiler's run-time: system libraries (the GL drivers among them)
  # need the system's, which is at least as new as ours; one copy per process.
  "^libstdc\\+\\+\\.so"
  "^libgcc_s\\.so"
  # The X client core: Xlib and libxcb speak to the X server and are shared
  # with the GPU drivers; the xcb extensions that Mesa's GL and EGL drivers
  # link (glx, dri2, dri3, present, sync, xfixes, randr, shm) must be that
  # same copy. The other xcb libraries (xcb-util, icccm, image, keysyms,
  # render, shape, xkb) only Qt uses: they come along.
  "^libX11\\.so"
  "^libX11-xcb\\.so"
  "^libXau\\.so"
  "^libXdmcp\\.so"
  "^libxcb\\.so"
  "^libxcb-(glx|dri2|dri3|present|sync|xfixes|randr|shm)\\.so"
  # OpenGL and EGL: the vendor-neutral dispatch (glvnd) hands over to the
  # machine's GPU driver, which only the system can know.
  "^lib(GL|EGL|GLX|GLESv1_CM|GLESv2|OpenGL|GLdispatch|glapi|gbm|drm|vulkan)\\.so"
  # Wayland's client libraries: the compositor's protocol library, linked by
  # the system's EGL driver as well.
  "^libwayland-(client|cursor|egl|server)\\.so"
  # fontconfig reads the system's font configuration, whose format newer
  # versions extend; freetype and the libraries it decodes fonts with are
  # shared with it. Qt links zlib and libpng too: every system has them.
  "^libfontconfig\\.so"
  "^libfreetype\\.so"
  "^libexpat\\.so"
  "^libpng16\\.so"
  "^libz\\.so"
  "^libbrotli(common|dec)\\.so"
  # libsystemd talks to the running systemd (D-Bus's activation, the
  # journal) and is part of every systemd-based system's base.
  "^libsystemd\\.so"
)
