Set c = obj.Child()
c.Value = obj.Child.Value + Add(1, 2)
x = obj.Child().Name & Name
On Error Resume Next
obj.Fail "x"
l = obj.List(3)
l(1) = c
Value = 5
