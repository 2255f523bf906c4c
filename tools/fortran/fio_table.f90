! Reference table for the record I/O run time's formatter.
!
! Prints one row per case, fields separated by tabs:
!   W  format  items   records        (a formatted write)
!   R  format  [input] kind  result   (an internal formatted read)
! Items are separated by ";": i:<integer>, r:<hex bits of a 32-bit real>,
! d:<hex bits of a 64-bit real>, a:<text>. Records of a write are joined by
! "|"; "!ERR" marks a transfer that failed. A read result is i:, r:, d: as
! above, a:[text], or !ERR.
!
! Build and run from the top folder:
!   gfortran -o /tmp/fio_table tools/fortran/fio_table.f90 && /tmp/fio_table > platform/fio/testdata/fio_table.tsv
program fio_table
  implicit none
  character(len=*), parameter :: rfmts(27) = [character(len=16) :: &
    '(F10.3)', '(F8.0)', '(F5.2)', '(F4.2)', '(F3.1)', '(F10.03)', '(F2.0)', '(F1.0)', &
    '(F0.3)', '(F40.2)', &
    '(E12.4)', '(E16.8)', '(E10.3)', '(E9.3)', '(E8.3)', '(E12.4E3)', &
    '(1PE12.4)', '(1PE16.8)', '(1PE12.04)', '(1PE10.4)', '(2PE12.4)', '(-1PE12.4)', &
    '(D16.8)', '(1PD16.8)', '(G12.4)', '(G24.7)', '(1PG12.4)']
  character(len=*), parameter :: gfmts(6) = [character(len=16) :: &
    '(G10.3)', '(G8.4)', '(G12.4E3)', '(G9.2)', '(1PG24.7)', '(1PF10.3)']
  real :: r4(46)
  real(8) :: r8(22)
  integer :: ivals(13)
  character(len=*), parameter :: ifmts(10) = [character(len=12) :: &
    '(I5)', '(I05)', '(I1)', '(I2)', '(I5.3)', '(I5.0)', '(I12)', '(I 5)', '(SP,I5)', '(I0)']
  integer :: k, j
  real :: zero4, b4
  real(8) :: zero8, b8
  character(len=16) :: gf, pf

  zero4 = 0.0
  zero8 = 0.0d0
  r4 = [0.0, -0.0, 1.0, -1.0, 0.5, -0.5, 0.125, 0.375, 0.0625, 2.5, 3.5, 0.05, 0.15, 0.25, &
        0.35, 1.5, 3.14159, -3.14159, 123.456, 1234.5, 99999.5, 0.099999, 0.0999999, 0.1, &
        9.9995, 10.0, 1.0e7, 9999999.0, 1.0e10, 1.0e-10, 1.0e30, -1.0e30, huge(1.0), &
        tiny(1.0), transfer(1, 1.0), 6.02e23, -0.001, -0.0004, 0.0005, 999.9996, 0.9999, 99.95, &
        12345.0, -12345.0, 0.00999, 1.0e-5]
  r8 = [0.0d0, 1.0d0, 0.1d0, 2.675d0, 1.005d0, 123456789.125d0, 1.0d-300, 1.0d300, 1.0d100, &
        -1.0d-100, huge(1.0d0), tiny(1.0d0), transfer(1_8, 1.0d0), 0.5d0, 0.125d0, 1.0d0/3.0d0, &
        -2.5d-3, 6.02214076d23, 1.0d15, 9.99999999d0, 9999999.5d0, 0.09999995d0]
  ivals = [0, 1, -1, 7, 42, -42, 999, 12345, -12345, 99999, 100000, 2147483647, -2147483647 - 1]

  ! Real editing of 32-bit and 64-bit values.
  do k = 1, size(rfmts)
    do j = 1, size(r4)
      call w_r4(trim(rfmts(k)), r4(j))
    end do
    do j = 1, size(r8)
      call w_r8(trim(rfmts(k)), r8(j))
    end do
  end do
  do k = 1, size(gfmts)
    do j = 1, size(r4)
      call w_r4(trim(gfmts(k)), r4(j))
    end do
  end do
  ! G editing around the bounds 10^s (1 - 0.5 / 10^d) where it changes the
  ! number of decimals or switches to the exponent form, in both kinds.
  do k = 1, 7, 2
    write(gf, '(A,I0,A,I0,A)') '(G', k + 9, '.', k, ')'
    write(pf, '(A,I0,A,I0,A)') '(1PG', k + 9, '.', k, ')'
    do j = -3, 9
      b4 = (10.0 ** j) * (1.0 - 0.5 / 10.0 ** k)
      b8 = (10.0d0 ** j) * (1.0d0 - 0.5d0 / 10.0d0 ** k)
      call w_r4(trim(gf), b4)
      call w_r4(trim(gf), nearest(b4, -1.0))
      call w_r4(trim(gf), nearest(b4, 1.0))
      call w_r4(trim(pf), nearest(b4, -1.0))
      call w_r8(trim(gf), b8)
      call w_r8(trim(gf), nearest(b8, -1.0d0))
      call w_r8(trim(gf), nearest(b8, 1.0d0))
      call w_r8(trim(pf), nearest(b8, 1.0d0))
    end do
  end do

  ! Infinity and NaN.
  call w_r4('(F10.2)', 1.0 / zero4)
  call w_r4('(F3.2)', -1.0 / zero4)
  call w_r4('(F4.2)', -1.0 / zero4)
  call w_r4('(F8.2)', 1.0 / zero4)
  call w_r4('(F9.2)', -1.0 / zero4)
  call w_r4('(E12.4)', 1.0 / zero4)
  call w_r4('(G12.4)', -1.0 / zero4)
  call w_r4('(F8.2)', zero4 / zero4)
  call w_r4('(E12.4)', zero4 / zero4)
  call w_r4('(F2.1)', zero4 / zero4)
  call w_r4('(SP,F10.2)', 1.0 / zero4)

  ! Integer editing.
  do k = 1, size(ifmts)
    do j = 1, size(ivals)
      call w_i(trim(ifmts(k)), ivals(j))
    end do
  end do
  call w_i('(G10.3)', 42)
  call w_i('(G3.1)', -42)

  ! Texts.
  call w_a('(A)', 'HELLO')
  call w_a('(A5)', 'HELLO')
  call w_a('(A3)', 'HELLO')
  call w_a('(A8)', 'HELLO')
  call w_a('(1X,A)', 'HELLO')
  call w_a('(1X,A)', '')
  call w_a('(A)', 'AB C ')
  call w_a('(3X,A,2X)', 'X')
  call w_a('(G8.2)', 'TEXT')
  call w_a('(''%% '',A)', 'LINE')
  call w_a('(A,''<'')', 'E')

  ! Signs, scale factors that persist, and literals.
  call w_r4('(SP,F8.2)', 3.5)
  call w_r4('(SP,E12.4)', 3.5)
  call w_r4('(SP,F8.2,SS)', 3.5)
  call w_r4('(1P,E12.4)', 3.5)
  call w_r4('(''X='',F8.3,'' M'')', 2.25)
  call w_r4('(''IT''''S'',F5.1)', 1.0)
  call w_r4('("Q""",F5.1)', 1.0)
  call w_r4('(5X,F8.3)', -1.5)
  call w_r4('(F8.3,5X)', -1.5)
  call w_r4('(F8.3,:,'' END'')', -1.5)
  call w_r4('(F8.3,'' END'')', -1.5)
  call w_r4('(1PE12.4,F8.3)', 1.5)
  call w_r4('(2(F6.2))', 1.5)
  call w_r4('(F6.2,/,''NEXT'')', 1.5)
  call w_r4('(F6.2,2/,''NEXT'')', 1.5)

  ! Several items: repeat counts, groups and reversion of the format.
  call w_r4n('(1X,4E16.8)', [1.0, -2.5e-3, 1.0e10, 0.0, 3.0, 4.0, 5.0, 6.0, 7.0], 9)
  call w_r4n('(4E16.8)', [1.0, 2.0], 2)
  call w_r4n('(1X,3F8.2)', [1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0], 7)
  call w_r4n('(F6.1,2(1X,F4.1))', [1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0], 7)
  call w_r4n('(''A'',2(F4.1,''B''),''C'')', [1.0, 2.0, 3.0, 4.0, 5.0], 5)
  call w_r4n('(1P,E10.2,0P,E10.2,F6.2)', [1.0, 2.0, 3.0], 3)
  call w_r4n('(1PE10.2,F6.2,E10.2)', [1.0, 2.0, 3.0], 3)
  call w_in('(3(I3,1X))', [1, 2, 3, 4, 5, 6, 7], 7)
  call w_in('(I3,(1X,I2))', [1, 2, 3, 4, 5], 5)
  call w_in('(I3,2(1X,I2))', [1, 2, 3, 4, 5, 6, 7, 8], 8)
  call w_in('(I5,'' AND '',I5)', [1], 1)
  call w_in('(2I4)', [1, 2, 3, 4, 5], 5)
  call w_in('(I2,3(:,'','',I2))', [1, 2], 2)
  call w_mix('(''NODE '',I5,'' X= '',F8.3,1X,A)', 17, 2.5, 'OK')
  call w_mix('(I8,1PE12.4,A4)', -3, -0.0125, 'TAIL')
  call w_none('('' HELLO'')')
  call w_none('(''A'',/,''B'')')
  call w_none('(I5)')
  call w_none('(''X'',I5,''Y'')')

  ! Type mismatches.
  call w_i('(F8.2)', 1)
  call w_r4('(I5)', 1.0)
  call w_a('(I5)', 'X')

  ! Reading 32-bit reals.
  call rd_r4('(F10.0)', '1.5')
  call rd_r4('(F10.0)', '   1.5    ')
  call rd_r4('(F10.0)', '  1 5')
  call rd_r4('(F10.2)', '12345')
  call rd_r4('(F10.2)', '-12345')
  call rd_r4('(F10.2)', '  123 45  ')
  call rd_r4('(F10.2)', '1.5E3')
  call rd_r4('(F10.2)', '1.5D3')
  call rd_r4('(F10.2)', '1.5e-3')
  call rd_r4('(F10.2)', '1.5+3')
  call rd_r4('(F10.2)', '1.5-3')
  call rd_r4('(F10.2)', '15E1')
  call rd_r4('(F10.2)', '15+1')
  call rd_r4('(F10.2)', '')
  call rd_r4('(F10.2)', '          ')
  call rd_r4('(F10.2)', '+.5')
  call rd_r4('(F10.2)', '.5')
  call rd_r4('(F10.2)', '5.')
  call rd_r4('(F10.2)', '-0')
  call rd_r4('(F10.2)', 'abc')
  call rd_r4('(F10.2)', '1.5.3')
  call rd_r4('(F10.2)', '1.0E')
  call rd_r4('(F10.2)', '1-2-3')
  call rd_r4('(F10.3)', '1234567890')
  call rd_r4('(F5.0)', '1234567890')
  call rd_r4('(E16.8)', '  1.00000000E+00')
  call rd_r4('(E16.8)', ' -2.50000000E-03')
  call rd_r4('(E16.8)', '       100000000')
  call rd_r4('(E16.8)', '      1.23456789')
  call rd_r4('(E16.8)', '            1E+5')
  call rd_r4('(D12.0)', '1E3')
  call rd_r4('(D12.0)', '0.1')
  call rd_r4('(D12.0)', '12')
  call rd_r4('(D12.0)', '3.4028235E38')
  call rd_r4('(D12.0)', '1.17549E-38')
  call rd_r4('(D12.0)', '1.0E-45')
  call rd_r4('(D12.0)', '16777217')
  call rd_r4('(D12.0)', '0.1000000015')
  call rd_r4('(G12.4)', '12345')
  call rd_r4('(G12.4)', '1.5')
  call rd_r4('(BZ,F10.2)', '12345     ')
  call rd_r4('(BZ,F10.2)', '  1 5')
  call rd_r4('(BZ,F10.2)', '12345')
  call rd_r4('(BN,F10.2)', '  1 5     ')
  call rd_r4('(1PF10.2)', '12345')
  call rd_r4('(1PF10.2)', '1.5')
  call rd_r4('(1PF10.2)', '1.5E1')
  call rd_r4('(-2PF10.2)', '1.5')
  call rd_r4('(F10.0)', '1E39')
  call rd_r4('(F12.0)', '3.4028236E38')
  call rd_r4('(F10.0)', '1E-50')
  call rd_r4('(F10.0)', '-1E-50')
  call rd_r4('(F10.0)', '-')
  call rd_r4('(F10.0)', '+')
  call rd_r4('(F10.0)', '.')
  call rd_r4('(F10.0)', 'E5')
  call rd_r4('(F10.0)', '1.5 E 3')
  call rd_r4('(F10.0)', '1.5 E-3')
  call rd_r4('(F10.0)', '1.5EE3')
  call rd_r4('(F10.0)', '--1')
  call rd_r4('(2X,F4.1)', '991.5')
  call rd_r4('(F3.1)', '12345')

  ! Reading 64-bit reals.
  call rd_r8('(D20.0)', '0.1')
  call rd_r8('(D20.0)', '1.0000000000000001')
  call rd_r8('(D20.0)', '123456789012345678')
  call rd_r8('(D20.0)', '1D300')
  call rd_r8('(D20.0)', '1D-300')
  call rd_r8('(D20.0)', '2.2250738585072014D-308')
  call rd_r8('(D20.0)', '4.9D-324')
  call rd_r8('(D20.0)', '-1.5D0')
  call rd_r8('(D20.0)', '1D400')
  call rd_r8('(D20.0)', '1D-400')
  call rd_r8('(D20.0)', '  3 . 1 4 1 5 9')
  call rd_r8('(F20.5)', '314159')
  call rd_r8('(E20.3)', '2.675')
  call rd_r8('(F20.0)', '9007199254740993')
  call rd_r8('(D30.0)', '0.30000000000000001665')

  ! Reading integers.
  call rd_i('(I5)', '42')
  call rd_i('(I5)', '  42 ')
  call rd_i('(I5)', '4 2')
  call rd_i('(I5)', '-42')
  call rd_i('(I5)', '+42')
  call rd_i('(I5)', '')
  call rd_i('(I5)', '     ')
  call rd_i('(I5)', '4.2')
  call rd_i('(I5)', 'x')
  call rd_i('(I3)', '12345')
  call rd_i('(I10)', '2147483647')
  call rd_i('(I11)', '-2147483648')
  call rd_i('(I10)', '2147483648')
  call rd_i('(BZ,I5)', '4 2')
  call rd_i('(BZ,I5)', '42   ')
  call rd_i('(BZ,I5)', '   42')
  call rd_i('(G5.0)', ' 17')
  call rd_i('(2X,I3)', '99123')

  ! Reading texts into a 5-character variable.
  call rd_a('(A)', 'HELLOWORLD')
  call rd_a('(A3)', 'HELLOWORLD')
  call rd_a('(A10)', 'HELLOWORLD')
  call rd_a('(A5)', 'AB')
  call rd_a('(A)', 'AB')
  call rd_a('(3X,A4)', 'ABCDEFGH')

contains

  subroutine emit_write(fmt, items, ok)
    character(len=*), intent(in) :: fmt, items
    logical, intent(in) :: ok
    character(len=2000) :: res
    character(len=400) :: buf
    integer :: n, ios, l
    res = ''
    l = 0
    if (.not. ok) then
      res = '!ERR'
      l = 4
    else
      rewind(20)
      do
        read(20, '(A)', advance='no', size=n, iostat=ios) buf
        if (is_iostat_end(ios)) exit
        if (l > 0) then
          res(l+1:l+1) = '|'
          l = l + 1
        end if
        res(l+1:l+n) = buf(1:n)
        l = l + n
      end do
    end if
    close(20)
    write(*, '(A)') 'W' // achar(9) // fmt // achar(9) // items // achar(9) // res(1:l)
  end subroutine

  subroutine w_r4(fmt, x)
    character(len=*), intent(in) :: fmt
    real, intent(in) :: x
    integer :: ios
    character(len=8) :: h
    write(h, '(Z8.8)') transfer(x, 0)
    open(20, status='scratch', form='formatted')
    write(20, fmt, iostat=ios) x
    call emit_write(fmt, 'r:' // h, ios == 0)
  end subroutine

  subroutine w_r8(fmt, x)
    character(len=*), intent(in) :: fmt
    real(8), intent(in) :: x
    integer :: ios
    character(len=16) :: h
    write(h, '(Z16.16)') transfer(x, 0_8)
    open(20, status='scratch', form='formatted')
    write(20, fmt, iostat=ios) x
    call emit_write(fmt, 'd:' // h, ios == 0)
  end subroutine

  subroutine w_i(fmt, i)
    character(len=*), intent(in) :: fmt
    integer, intent(in) :: i
    integer :: ios
    character(len=16) :: h
    write(h, '(I0)') i
    open(20, status='scratch', form='formatted')
    write(20, fmt, iostat=ios) i
    call emit_write(fmt, 'i:' // trim(h), ios == 0)
  end subroutine

  subroutine w_a(fmt, s)
    character(len=*), intent(in) :: fmt, s
    integer :: ios
    open(20, status='scratch', form='formatted')
    write(20, fmt, iostat=ios) s
    call emit_write(fmt, 'a:' // s, ios == 0)
  end subroutine

  subroutine w_r4n(fmt, xs, n)
    character(len=*), intent(in) :: fmt
    integer, intent(in) :: n
    real, intent(in) :: xs(n)
    integer :: ios, j
    character(len=400) :: items
    character(len=8) :: h
    items = ''
    do j = 1, n
      write(h, '(Z8.8)') transfer(xs(j), 0)
      if (j > 1) items = trim(items) // ';'
      items = trim(items) // 'r:' // h
    end do
    open(20, status='scratch', form='formatted')
    write(20, fmt, iostat=ios) xs
    call emit_write(fmt, trim(items), ios == 0)
  end subroutine

  subroutine w_in(fmt, is, n)
    character(len=*), intent(in) :: fmt
    integer, intent(in) :: n
    integer, intent(in) :: is(n)
    integer :: ios, j
    character(len=400) :: items
    character(len=16) :: h
    items = ''
    do j = 1, n
      write(h, '(I0)') is(j)
      if (j > 1) items = trim(items) // ';'
      items = trim(items) // 'i:' // trim(h)
    end do
    open(20, status='scratch', form='formatted')
    write(20, fmt, iostat=ios) is
    call emit_write(fmt, trim(items), ios == 0)
  end subroutine

  subroutine w_mix(fmt, i, x, s)
    character(len=*), intent(in) :: fmt, s
    integer, intent(in) :: i
    real, intent(in) :: x
    integer :: ios
    character(len=16) :: hi
    character(len=8) :: hx
    write(hi, '(I0)') i
    write(hx, '(Z8.8)') transfer(x, 0)
    open(20, status='scratch', form='formatted')
    write(20, fmt, iostat=ios) i, x, s
    call emit_write(fmt, 'i:' // trim(hi) // ';r:' // hx // ';a:' // s, ios == 0)
  end subroutine

  subroutine w_none(fmt)
    character(len=*), intent(in) :: fmt
    integer :: ios
    open(20, status='scratch', form='formatted')
    write(20, fmt, iostat=ios)
    call emit_write(fmt, '', ios == 0)
  end subroutine

  subroutine emit_read(fmt, input, kind, res)
    character(len=*), intent(in) :: fmt, input, kind, res
    write(*, '(A)') 'R' // achar(9) // fmt // achar(9) // '[' // input // ']' // achar(9) // kind &
      // achar(9) // res
  end subroutine

  subroutine rd_r4(fmt, input)
    character(len=*), intent(in) :: fmt, input
    real :: x
    integer :: ios
    character(len=8) :: h
    x = -999.0
    read(input, fmt, iostat=ios) x
    write(h, '(Z8.8)') transfer(x, 0)
    if (ios /= 0) then
      call emit_read(fmt, input, 'r', '!ERR')
    else
      call emit_read(fmt, input, 'r', 'r:' // h)
    end if
  end subroutine

  subroutine rd_r8(fmt, input)
    character(len=*), intent(in) :: fmt, input
    real(8) :: x
    integer :: ios
    character(len=16) :: h
    x = -999.0d0
    read(input, fmt, iostat=ios) x
    write(h, '(Z16.16)') transfer(x, 0_8)
    if (ios /= 0) then
      call emit_read(fmt, input, 'd', '!ERR')
    else
      call emit_read(fmt, input, 'd', 'd:' // h)
    end if
  end subroutine

  subroutine rd_i(fmt, input)
    character(len=*), intent(in) :: fmt, input
    integer :: i, ios
    character(len=16) :: h
    i = -999
    read(input, fmt, iostat=ios) i
    write(h, '(I0)') i
    if (ios /= 0) then
      call emit_read(fmt, input, 'i', '!ERR')
    else
      call emit_read(fmt, input, 'i', 'i:' // trim(h))
    end if
  end subroutine

  subroutine rd_a(fmt, input)
    character(len=*), intent(in) :: fmt, input
    character(len=5) :: s
    integer :: ios
    s = '#####'
    read(input, fmt, iostat=ios) s
    if (ios /= 0) then
      call emit_read(fmt, input, 'a5', '!ERR')
    else
      call emit_read(fmt, input, 'a5', 'a:[' // s // ']')
    end if
  end subroutine

end program fio_table
